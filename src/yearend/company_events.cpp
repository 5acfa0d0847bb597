// The year's company events: news of single companies that moves their price at once and may
// change their dividend, volatility or outlook before the year's price moves.
#include <array>
#include <cmath>
#include <string_view>

#include "screen/screen.hpp"
#include "yearend/internal.hpp"
#include "yearend/yearend.hpp"

namespace bourse::yearend {

namespace {

constexpr int kEventKinds = 16;
constexpr int kNameColour = 1;
constexpr int kTextColour = 9;
// The last column inside the frame.
constexpr int kLastInsideColumn = 43;

// Writes one event's lines: the first at column 2 of the current row, every further one at
// column 4; company names in colour 1, everything else in colour 9.  A piece that would run over
// the frame's right edge (two long names side by side) goes on at column 4 of the next row.
class EventText {
 public:
  explicit EventText(Game& game) : game_(game), console_(game.console) {}

  EventText& name(int stock, int colour = kNameColour) {
    startLine(game_.state.stockName[stock].size());
    console_.setColor(colour);
    console_.printText(game_.state.stockName[stock]);
    return *this;
  }
  EventText& text(std::string_view text) {
    startLine(text.size());
    console_.setColor(kTextColour);
    console_.printText(text);
    return *this;
  }
  // The plain number form: a blank or "-", the digits, a blank.
  EventText& number(float value) {
    startLine(plainNumber(value).size());
    console_.setColor(kTextColour);
    console_.printNumber(value);
    return *this;
  }
  // A figure too wide for the picture takes the short form, in a line of the frame at most.
  EventText& picture(std::string_view picture, float value) {
    const std::string text = formatPictureInRoom(picture, value, kLastInsideColumn - 4 + 1);
    startLine(text.size());
    console_.setColor(kTextColour);
    console_.printText(text);
    return *this;
  }
  // A whole line that reports a change: the text, the change in the plain number form, the unit.
  void changeLine(std::string_view before, float change, std::string_view unit = "points.") {
    text(before).number(change).text(unit).end();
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
  void startLine(std::size_t width = 0) {
    if (lineOpen_ && console_.cursorColumn() + static_cast<int>(width) - 1 > kLastInsideColumn) {
      console_.printText("", true);
      lineOpen_ = false;
    }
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

// One event under way: its company, the price the company had when the event began, and the
// text being written.
struct Event {
  Game& game;
  GameState& state;
  Console& console;
  int s;
  float price;
  EventText out;

  // The event's change d = floorOf(r x times + plus), one draw, under the half-price limit.
  float drawLimitedChange(double times, double plus) {
    return limitedToHalfPrice(price, drawWhole(console, times, plus));
  }
};

void lowerEarnings(Event& e) {
  const float d = e.drawLimitedChange(10, 1);
  e.out.name(e.s).text(" reports lower").end();
  e.out.changeLine("earnings losing", d);
  lowerPrice(e.state, e.s, d);
  if (withProbability(e.console, 40)) {
    e.state.outlook(e.s) = toSingle(e.state.outlook(e.s) - (e.console.random() * 3.0 + 1));
    e.out.lines("Analysts suggest that outlook dims.");
  }
}

void higherEarnings(Event& e) {
  const float d = e.drawLimitedChange(10, 1);
  e.out.name(e.s).text(" reports higher").end();
  e.out.changeLine("earnings and gains", d);
  raisePrice(e.state, e.s, d);
  if (withProbability(e.console, 40)) {
    e.state.outlook(e.s) = toSingle(e.state.outlook(e.s) + (e.console.random() * 3.0 + 1));
    e.out.lines("Analysts project an improving outlook.");
  }
}

void buyOutRumours(Event& e) {
  const float d = e.drawLimitedChange(10, 1);
  e.out.lines("Rumours of a possible buy-out of");
  e.out.name(e.s).text(" spurs strong").end();
  e.out.lines("buying interest with common shares");
  e.out.changeLine("rising", d);
  raisePrice(e.state, e.s, d);
  volatileFollowUp(e.game, e.out, e.s, 70, "Stock becomes more volatile.");
}

// The loss grows with the price; the other company only gives its name.
void takeOverTalksBrokenOff(Event& e) {
  const float percent = drawWhole(e.console, 10, 1);
  const float d = limitedToHalfPrice(
      e.price, toSingle(floorOf(static_cast<double>(e.price) * percent / 100 + 11)));
  const int t = drawOtherCompany(e.console, e.s);
  e.out.name(e.s).text(" breaks off take-").end();
  e.out.text("over talks with ").name(t, kTextColour).end();
  e.out.changeLine("and loses", d);
  lowerPrice(e.state, e.s, d);
  if (withProbability(e.console, 40)) {
    float volatility = toSingle(e.state.volatility(e.s) - (e.console.random() * 3.0 + 1));
    if (volatility < 0) volatility = 0;
    e.state.volatility(e.s) = volatility;
    e.out.lines("Analysts expect little more action.");
  }
}

// Two companies, each moved by -12 to 10; both may become more volatile, without a word.
void mergerDiscussions(Event& e) {
  float d = toSingle(floorOf(11 - (e.console.random() * 22.0 + 1)));
  float d2 = toSingle(floorOf(11 - (e.console.random() * 22.0 + 1)));
  d = limitedToHalfPrice(e.price, d);
  const int t = drawOtherCompany(e.console, e.s);
  d2 = limitedBySize(e.state.price(t), d2);
  e.out.name(e.s).text(" & ").name(t).end();
  e.out.lines("are having merger discussions.");
  e.out.text("Prices change by ").number(d).text("and ").number(d2).end();
  e.out.lines("respectively.");
  raisePrice(e.state, e.s, d);
  raisePrice(e.state, t, d2);
  if (withProbability(e.console, 40)) raiseVolatility(e.game, e.s);
  if (withProbability(e.console, 40)) raiseVolatility(e.game, t);
}

void managementBuying(Event& e) {
  const float d = e.drawLimitedChange(7, 1);
  e.out.lines("Management is buying shares in");
  e.out.name(e.s).text(", reinforcing").end();
  e.out.lines("continued growth expectations.");
  e.out.changeLine("Shares rise", d);
  raisePrice(e.state, e.s, d);
  volatileFollowUp(e.game, e.out, e.s, 35, "Stock becomes more volatile.");
}

void managementSelling(Event& e) {
  const float d = e.drawLimitedChange(7, 1);
  e.out.lines("Management is selling shares in");
  e.out.name(e.s).text(", raising fears").end();
  e.out.lines("of a poorer outlook.");
  e.out.changeLine("Shares drop", d);
  lowerPrice(e.state, e.s, d);
  volatileFollowUp(e.game, e.out, e.s, 35, "Stock becomes more volatile.");
}

// The limit holds the brokers' own part only.
void brokersRecommend(Event& e) {
  const float d = e.drawLimitedChange(8, 1);
  const float brokers = drawWhole(e.console, 3, 2);
  const float change = toSingle(2 * static_cast<double>(brokers) + d);
  e.out.number(brokers).text("brokers recommend ").name(e.s).end();
  e.out.lines("increasing volume and buying", "in the common stock which rises");
  e.out.number(change).text("points.").end();
  raisePrice(e.state, e.s, change);
  volatileFollowUp(e.game, e.out, e.s, 55, "Share's volatility increases.");
}

// The limit holds the whole drop.
void downgrade(Event& e) {
  float d = drawWhole(e.console, 8, 1);
  const float brokers = drawWhole(e.console, 3, 2);
  d = limitedToHalfPrice(e.price, toSingle(2 * static_cast<double>(brokers) + d));
  e.out.name(e.s).text(" is downgraded").end();
  e.out.text("by").number(brokers).text("brokerage houses").end();
  e.out.lines("causing common shares to drop");
  e.out.number(d).text("points.").end();
  lowerPrice(e.state, e.s, d);
  volatileFollowUp(e.game, e.out, e.s, 55, "Share's volatility increase.");
}

void strikeThreats(Event& e) {
  const float d = e.drawLimitedChange(8, 1);
  e.out.lines("Threats of a strike at");
  e.out.name(e.s).text(" depress prices in").end();
  e.out.lines("heavier trading with shares");
  e.out.changeLine("dropping", d, "dollars.");
  lowerPrice(e.state, e.s, d);
}

void labourSettlement(Event& e) {
  const float d = e.drawLimitedChange(8, 1);
  e.out.name(e.s).text(" settles potential").end();
  e.out.lines("labor disputes in a manner", "beneficial to all parties and");
  e.out.changeLine("shares rise", d);
  raisePrice(e.state, e.s, d);
}

void dividendRaised(Event& e) {
  const float d = e.drawLimitedChange(8, 1);
  e.out.name(e.s).text(" raises its").end();
  e.out.lines("dividend in a move that takes", "the market by surprise. Dividend");
  const float dividend = e.state.dividend(e.s);
  const float percent = drawWhole(e.console, 60, 10);
  float raise = toSingle(dividend * static_cast<double>(percent) / 100);
  if (dividend == 0) {
    // A company without a dividend starts paying 10 to just under 60 cents.
    raise = toSingle((e.console.random() * 50.0 + 10) / 100);
  } else if (e.price == 0 || dividend / static_cast<double>(e.price) > 0.1) {
    // Already yielding above 10% (a price of nothing counts as that): held to 10%.
    raise = toSingle(dividend * 10.0 / 100);
  }
  e.state.dividend(e.s) = wholeCentsBelow(dividend + static_cast<double>(raise));
  e.out.picture("rises by $###.##", raise).text(". Shares").end();
  e.out.changeLine("rally", d);
  raisePrice(e.state, e.s, d);
}

// A company paying 3 cents or less has nothing to cut: the event then does not happen.
bool paysMoreThanThreeCents(const GameState& state, int company) {
  return !(state.dividend(company) <= 0.03);
}

void dividendCut(Event& e) {
  const float dividend = e.state.dividend(e.s);
  const float d = e.drawLimitedChange(8, 1);
  e.out.name(e.s).text(" takes market-").end();
  e.out.lines("makers by surprise by lowering");
  const float percent = drawWhole(e.console, 60, 10);
  const float cut = toSingle(floorOf(dividend * static_cast<double>(percent)) / 100);
  e.state.dividend(e.s) = wholeCentsBelow(dividend - static_cast<double>(cut));
  e.out.picture("its dividend by $###.##", cut).end();
  e.out.changeLine("Shares fall", d);
  lowerPrice(e.state, e.s, d);
}

void directorsResign(Event& e) {
  const float d = e.drawLimitedChange(12, 3);
  e.out.lines("The CEO and several directors of");
  e.out.name(e.s).text(" resign as Federal").end();
  e.out.lines("officials subpoena company documents", "for investigation. Common shares");
  e.out.changeLine("fall", d);
  lowerPrice(e.state, e.s, d);
}

void chargesDropped(Event& e) {
  const float d = e.drawLimitedChange(11, 2);
  e.out.lines("Federal investigators drop their");
  e.out.text("charges against ").name(e.s).end();
  e.out.lines("while company representatives", "reiterate their innocence.");
  e.out.changeLine("Shares rally", d);
  raisePrice(e.state, e.s, d);
}

// Up or down; limited by size only when it rises at least as far as the price.
void financialConditions(Event& e) {
  float d = toSingle(floorOf(11 - e.console.random() * 22.0 + 1));
  if (e.price <= d) d = toSingle(floorOf(e.price / 2.0 + 1) * signOf(d));
  e.out.lines("Announced financial conditions at");
  e.out.name(e.s).text(" cause shares to").end();
  if (d > 0) {
    e.out.changeLine("move up", d);
  } else if (d < 0) {
    e.out.changeLine("fall", -d);
  } else {
    e.out.end();
  }
  raisePrice(e.state, e.s, d);
}

// One kind of company event: its number, what it draws, writes and changes, and whether it
// happens at all for a company (always, unless the row says otherwise).
struct CompanyEventKind {
  int kind;
  void (*run)(Event&);
  bool (*happens)(const GameState&, int company) = nullptr;
};

constexpr std::array<CompanyEventKind, kEventKinds> kCompanyEvents = {{
    {1, lowerEarnings},
    {2, higherEarnings},
    {3, buyOutRumours},
    {4, takeOverTalksBrokenOff},
    {5, mergerDiscussions},
    {6, managementBuying},
    {7, managementSelling},
    {8, brokersRecommend},
    {9, downgrade},
    {10, strikeThreats},
    {11, labourSettlement},
    {12, dividendRaised},
    {13, dividendCut, paysMoreThanThreeCents},
    {14, directorsResign},
    {15, chargesDropped},
    {16, financialConditions},
}};

constexpr bool rowsInKindOrder() {
  for (std::size_t i = 0; i < kCompanyEvents.size(); ++i) {
    if (kCompanyEvents[i].kind != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(rowsInKindOrder(), "row k of the event table must hold kind k");

}  // namespace

void runCompanyEvent(Game& game, int kind, int company) {
  if (kind < 1 || kind > kEventKinds) indexOutOfRange("company event", kind, 1, kEventKinds);
  if (company < 1 || company > kCompanyCount) {
    indexOutOfRange("company of an event", company, 1, kCompanyCount);
  }
  const CompanyEventKind& row = kCompanyEvents[static_cast<std::size_t>(kind - 1)];
  // An event that does not happen writes nothing, not even the blank row.
  if (row.happens && !row.happens(game.state, company)) return;
  Event event{game, game.state, game.console, company, game.state.price(company), EventText(game)};
  row.run(event);
  // One blank row before the next event.
  event.out.end();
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
