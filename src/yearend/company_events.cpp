// The year's company events: news of single companies that moves their price at once and may
// change their dividend, volatility or outlook before the year's price moves.
#include <cmath>
#include <string_view>

#include "screen/screen.hpp"
#include "yearend/market.hpp"

namespace bourse::yearend {

namespace {

constexpr int kEventKinds = 16;
constexpr int kNameColour = 1;
constexpr int kTextColour = 9;

// Writes one event's lines: the first at column 2 of the current row, every further one at
// column 4; company names in colour 1, everything else in colour 9.
class EventText {
 public:
  explicit EventText(Game& game) : game_(game), console_(game.console) {}

  EventText& name(int stock, int colour = kNameColour) {
    startLine();
    console_.setColor(colour);
    console_.printText(game_.state.stockName[stock]);
    return *this;
  }
  EventText& text(std::string_view text) {
    startLine();
    console_.setColor(kTextColour);
    console_.printText(text);
    return *this;
  }
  // The plain number form: a blank or "-", the digits, a blank.
  EventText& number(float value) {
    startLine();
    console_.setColor(kTextColour);
    console_.printNumber(value);
    return *this;
  }
  EventText& picture(std::string_view picture, float value) {
    startLine();
    console_.setColor(kTextColour);
    console_.printUsing(picture, {value});
    return *this;
  }
  void end() {
    startLine();
    console_.printText("", true);
    lineOpen_ = false;
  }
  // Several whole lines of plain text.
  template <typename... Lines>
  void lines(Lines... texts) {
    ((text(texts).end()), ...);
  }

 private:
  void startLine() {
    if (lineOpen_) return;
    console_.locate(std::nullopt, first_ ? 2 : 4);
    first_ = false;
    lineOpen_ = true;
  }

  Game& game_;
  Console& console_;
  bool first_ = true;
  bool lineOpen_ = false;
};

float drawWhole(Console& console, double times, double plus) {
  return toSingle(floorOf(console.random() * times + plus));
}

bool withProbability(Console& console, double percent) {
  return console.random() * 100.0 < percent;
}

// A change at least as large as the price is cut to about half the price.
float limitedToHalfPrice(float price, float change) {
  if (price <= change) return toSingle(floorOf(price / 2.0 + 1));
  return change;
}

// The same limit by size, keeping the direction of the change.
float limitedBySize(float price, float change) {
  if (price <= std::abs(change)) {
    return toSingle(floorOf(price / 2.0 + 1) * signOf(change));
  }
  return change;
}

int drawOtherCompany(Console& console, int company) {
  int other = company;
  while (other == company) other = static_cast<int>(drawWhole(console, 37, 1));
  return other;
}

void raisePrice(GameState& state, int company, float change) {
  state.price(company) = toSingle(state.price(company) + static_cast<double>(change));
}

void lowerPrice(GameState& state, int company, float change) {
  state.price(company) = toSingle(state.price(company) - static_cast<double>(change));
}

void raiseVolatility(Game& game, int company) {
  GameState& state = game.state;
  state.volatility(company) =
      toSingle(state.volatility(company) + (game.console.random() * 2.5 + 1));
}

// Events that move the price and may make the stock more volatile afterwards.
void volatileFollowUp(Game& game, EventText& out, int company, double percent,
                      std::string_view line) {
  if (withProbability(game.console, percent)) {
    raiseVolatility(game, company);
    out.lines(line);
  }
}

}  // namespace

void runCompanyEvent(Game& game, int kind, int company) {
  if (kind < 1 || kind > kEventKinds) indexOutOfRange("company event", kind, 1, kEventKinds);
  if (company < 1 || company > kCompanyCount) {
    indexOutOfRange("company of an event", company, 1, kCompanyCount);
  }
  GameState& state = game.state;
  Console& console = game.console;
  const int s = company;
  const float price = state.price(s);
  EventText out(game);

  switch (kind) {
    case 1: {  // lower earnings
      const float d = limitedToHalfPrice(price, drawWhole(console, 10, 1));
      out.name(s).text(" reports lower").end();
      out.text("earnings losing").number(d).text("points.").end();
      lowerPrice(state, s, d);
      if (withProbability(console, 40)) {
        state.outlook(s) = toSingle(state.outlook(s) - (console.random() * 3.0 + 1));
        out.lines("Analysts suggest that outlook dims.");
      }
      break;
    }
    case 2: {  // higher earnings
      const float d = limitedToHalfPrice(price, drawWhole(console, 10, 1));
      out.name(s).text(" reports higher").end();
      out.text("earnings and gains").number(d).text("points.").end();
      raisePrice(state, s, d);
      if (withProbability(console, 40)) {
        state.outlook(s) = toSingle(state.outlook(s) + (console.random() * 3.0 + 1));
        out.lines("Analysts project an improving outlook.");
      }
      break;
    }
    case 3: {  // buy-out rumours
      const float d = limitedToHalfPrice(price, drawWhole(console, 10, 1));
      out.lines("Rumours of a possible buy-out of");
      out.name(s).text(" spurs strong").end();
      out.lines("buying interest with common shares");
      out.text("rising").number(d).text("points.").end();
      raisePrice(state, s, d);
      volatileFollowUp(game, out, s, 70, "Stock becomes more volatile.");
      break;
    }
    case 4: {  // take-over talks broken off: the loss grows with the price
      const float e = drawWhole(console, 10, 1);
      const float d =
          limitedToHalfPrice(price, toSingle(floorOf(static_cast<double>(price) * e / 100 + 11)));
      const int t = drawOtherCompany(console, s);
      out.name(s).text(" breaks off take-").end();
      out.text("over talks with ").name(t, kTextColour).end();
      out.text("and loses").number(d).text("points.").end();
      lowerPrice(state, s, d);
      if (withProbability(console, 40)) {
        float volatility = toSingle(state.volatility(s) - (console.random() * 3.0 + 1));
        if (volatility < 0) volatility = 0;
        state.volatility(s) = volatility;
        out.lines("Analysts expect little more action.");
      }
      break;
    }
    case 5: {  // merger discussions: two companies, each moved by -12 to 10
      float d = toSingle(floorOf(11 - (console.random() * 22.0 + 1)));
      float d2 = toSingle(floorOf(11 - (console.random() * 22.0 + 1)));
      d = limitedToHalfPrice(price, d);
      const int t = drawOtherCompany(console, s);
      d2 = limitedBySize(state.price(t), d2);
      out.name(s).text(" & ").name(t).end();
      out.lines("are having merger discussions.");
      out.text("Prices change by ").number(d).text("and ").number(d2).end();
      out.lines("respectively.");
      raisePrice(state, s, d);
      raisePrice(state, t, d2);
      if (withProbability(console, 40)) raiseVolatility(game, s);
      if (withProbability(console, 40)) raiseVolatility(game, t);
      break;
    }
    case 6: {  // management buying
      const float d = limitedToHalfPrice(price, drawWhole(console, 7, 1));
      out.lines("Management is buying shares in");
      out.name(s).text(", reinforcing").end();
      out.lines("continued growth expectations.");
      out.text("Shares rise").number(d).text("points.").end();
      raisePrice(state, s, d);
      volatileFollowUp(game, out, s, 35, "Stock becomes more volatile.");
      break;
    }
    case 7: {  // management selling
      const float d = limitedToHalfPrice(price, drawWhole(console, 7, 1));
      out.lines("Management is selling shares in");
      out.name(s).text(", raising fears").end();
      out.lines("of a poorer outlook.");
      out.text("Shares drop").number(d).text("points.").end();
      lowerPrice(state, s, d);
      volatileFollowUp(game, out, s, 35, "Stock becomes more volatile.");
      break;
    }
    case 8: {  // brokers recommend: the limit holds the brokers' own part only
      const float d = limitedToHalfPrice(price, drawWhole(console, 8, 1));
      const float b = drawWhole(console, 3, 2);
      const float change = toSingle(2 * static_cast<double>(b) + d);
      out.number(b).text("brokers recommend ").name(s).end();
      out.lines("increasing volume and buying", "in the common stock which rises");
      out.number(change).text("points.").end();
      raisePrice(state, s, change);
      volatileFollowUp(game, out, s, 55, "Share's volatility increases.");
      break;
    }
    case 9: {  // downgrade: the limit holds the whole drop
      float d = drawWhole(console, 8, 1);
      const float b = drawWhole(console, 3, 2);
      d = limitedToHalfPrice(price, toSingle(2 * static_cast<double>(b) + d));
      out.name(s).text(" is downgraded").end();
      out.text("by").number(b).text("brokerage houses").end();
      out.lines("causing common shares to drop");
      out.number(d).text("points.").end();
      lowerPrice(state, s, d);
      volatileFollowUp(game, out, s, 55, "Share's volatility increase.");
      break;
    }
    case 10: {  // strike threats
      const float d = limitedToHalfPrice(price, drawWhole(console, 8, 1));
      out.lines("Threats of a strike at");
      out.name(s).text(" depress prices in").end();
      out.lines("heavier trading with shares");
      out.text("dropping").number(d).text("dollars.").end();
      lowerPrice(state, s, d);
      break;
    }
    case 11: {  // labour settlement
      const float d = limitedToHalfPrice(price, drawWhole(console, 8, 1));
      out.name(s).text(" settles potential").end();
      out.lines("labor disputes in a manner", "beneficial to all parties and");
      out.text("shares rise").number(d).text("points.").end();
      raisePrice(state, s, d);
      break;
    }
    case 12: {  // dividend raised
      const float d = limitedToHalfPrice(price, drawWhole(console, 8, 1));
      out.name(s).text(" raises its").end();
      out.lines("dividend in a move that takes", "the market by surprise. Dividend");
      const float dividend = state.dividend(s);
      const float percent = drawWhole(console, 60, 10);
      float raise = toSingle(dividend * static_cast<double>(percent) / 100);
      if (dividend == 0) {
        // A company without a dividend starts paying 10 to just under 60 cents.
        raise = toSingle((console.random() * 50.0 + 10) / 100);
      } else if (price == 0 || dividend / static_cast<double>(price) > 0.1) {
        // Already yielding above 10% (a price of nothing counts as that): held to 10%.
        raise = toSingle(dividend * 10.0 / 100);
      }
      state.dividend(s) = toSingle(floorOf((dividend + static_cast<double>(raise)) * 100) / 100);
      out.picture("rises by $###.##", raise).text(". Shares").end();
      out.text("rally").number(d).text("points.").end();
      raisePrice(state, s, d);
      break;
    }
    case 13: {  // dividend cut; nothing at all for a dividend of 3 cents or less
      const float dividend = state.dividend(s);
      if (dividend <= 0.03) return;
      const float d = limitedToHalfPrice(price, drawWhole(console, 8, 1));
      out.name(s).text(" takes market-").end();
      out.lines("makers by surprise by lowering");
      const float percent = drawWhole(console, 60, 10);
      const float cut = toSingle(floorOf(dividend * static_cast<double>(percent)) / 100);
      state.dividend(s) = toSingle(floorOf((dividend - static_cast<double>(cut)) * 100) / 100);
      out.picture("its dividend by $###.##", cut).end();
      out.text("Shares fall").number(d).text("points.").end();
      lowerPrice(state, s, d);
      break;
    }
    case 14: {  // the CEO resigns
      const float d = limitedToHalfPrice(price, drawWhole(console, 12, 3));
      out.lines("The CEO and several directors of");
      out.name(s).text(" resign as Federal").end();
      out.lines("officials subpoena company documents", "for investigation. Common shares");
      out.text("fall").number(d).text("points.").end();
      lowerPrice(state, s, d);
      break;
    }
    case 15: {  // charges dropped
      const float d = limitedToHalfPrice(price, drawWhole(console, 11, 2));
      out.lines("Federal investigators drop their");
      out.text("charges against ").name(s).end();
      out.lines("while company representatives", "reiterate their innocence.");
      out.text("Shares rally").number(d).text("points.").end();
      raisePrice(state, s, d);
      break;
    }
    case 16: {  // financial conditions: up or down, limited by size only when rising that far
      float d = toSingle(floorOf(11 - console.random() * 22.0 + 1));
      if (price <= d) d = toSingle(floorOf(price / 2.0 + 1) * signOf(d));
      out.lines("Announced financial conditions at");
      out.name(s).text(" cause shares to").end();
      if (d > 0) {
        out.text("move up").number(d).text("points.").end();
      } else if (d < 0) {
        out.text("fall").number(-d).text("points.").end();
      } else {
        out.end();
      }
      raisePrice(state, s, d);
      break;
    }
  }
  // One blank row before the next event.
  out.end();
}

void announceCompanyEvents(Game& game) {
  Console& console = game.console;
  screen::drawHistoryFrame(game);
  console.locate(2, 2);
  const int events = static_cast<int>(drawWhole(console, 6, 1));
  for (int i = 0; i < events; ++i) {
    const int kind = static_cast<int>(drawWhole(console, 16, 1));
    const int company = static_cast<int>(drawWhole(console, 37, 1));
    runCompanyEvent(game, kind, company);
    console.pause(2);
  }
  console.pause(16);
  clearRedrawFlag(game.state);
  screen::blankLeftPanel(game);
}

}  // namespace bourse::yearend
