#!/usr/bin/perl
# Reads a screen as `tmux capture-pane -p -e` gives it (text with the SGR codes of each change of
# style; a style runs on across line ends) and prints one line per visible cell that is not a
# blank:
#   ROW COLUMN FOREGROUND BACKGROUND FLAGS CHARACTER
# with the colours as terminal colour numbers (0-7 normal, 8-15 bright, up to 255 from the
# 256-colour forms, "d" for the terminal's default) and FLAGS a list of "bold", "underline",
# "blink" and "reverse" joined by commas, or "-".
use strict;
use warnings;
use utf8;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

my ($fg, $bg, $bold, $blink, $underline, $reverse) = ('d', 'd', 0, 0, 0, 0);
my $row = 0;
while (my $line = <STDIN>) {
  chomp $line;
  $row++;
  my $column = 0;
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;:]*)m//) {
      my @codes = split /[;:]/, ($1 eq '' ? '0' : $1);
      while (@codes) {
        my $code = shift @codes;
        $code = 0 if $code eq '';
        if ($code == 0) { ($fg, $bg, $bold, $blink, $underline, $reverse) = ('d', 'd', 0, 0, 0, 0); }
        elsif ($code == 1) { $bold = 1; }
        elsif ($code == 22) { $bold = 0; }
        elsif ($code == 4) { $underline = 1; }
        elsif ($code == 24) { $underline = 0; }
        elsif ($code == 7) { $reverse = 1; }
        elsif ($code == 27) { $reverse = 0; }
        elsif ($code == 5 || $code == 6) { $blink = 1; }
        elsif ($code == 25) { $blink = 0; }
        elsif ($code >= 30 && $code <= 37) { $fg = $code - 30; }
        elsif ($code >= 90 && $code <= 97) { $fg = $code - 90 + 8; }
        elsif ($code == 39) { $fg = 'd'; }
        elsif ($code >= 40 && $code <= 47) { $bg = $code - 40; }
        elsif ($code >= 100 && $code <= 107) { $bg = $code - 100 + 8; }
        elsif ($code == 49) { $bg = 'd'; }
        elsif (($code == 38 || $code == 48) && @codes >= 2 && $codes[0] == 5) {
          shift @codes;
          my $colour = shift @codes;
          if ($code == 38) { $fg = $colour; } else { $bg = $colour; }
        }
      }
      next;
    }
    if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next; }  # any other sequence: not a cell
    my $character = substr($line, 0, 1, '');
    $column++;
    next if $character eq ' ';
    my @flags;
    push @flags, 'bold' if $bold;
    push @flags, 'underline' if $underline;
    push @flags, 'blink' if $blink;
    push @flags, 'reverse' if $reverse;
    printf "%d %d %s %s %s %s\n", $row, $column, $fg, $bg, (@flags ? join(',', @flags) : '-'),
      $character;
  }
}
