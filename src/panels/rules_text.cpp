/*
 * Holds the wording of the rules screen as constant data, one row for each line shown, with the
 * price names still unfilled. buildRulesText walks the table in order and writes each row as its
 * leading blanks, its text with the prices filled in, its trailing blanks and a CR LF, so a row of
 * 0, "" and 120 becomes 120 blanks and a line end. Row order is therefore reading order, and
 * kRulesLines has to grow with the table: one row too many does not compile, one too few leaves an
 * empty line at the end. The texts are views of string literals, which live as long as the
 * program.
 */
#include "panels/rules.h"

namespace panels {

// The rules as the player reads them, line by line; the rows of apostrophes underline the
// headings above them, and the runs of blanks belong to the text and stay as they are. Prices
// are named as model::withPrices fills them in.
// The table keeps one row a line.
// clang-format off
const std::array<RulesLine, kRulesLines> kRulesText{{
    {0, "GOALS", 192},
    {0, "'''''''''''''''''''", 192},
    {0, "1) To deliver each car to it's owner in a timely manner.  Dissatisfied customers cost you money.", 3},
    {0, "2) To stay in business as long as you can.  A location will be forced to close when its debt reaches ${closure}.", 0},
    {0, "3) To start as many new locations as you can.  Earning ${award} or 5 years awards you a new business location.", 0},
    {0, "", 0},
    {0, "HOW TO PLAY", 0},
    {0, "'''''''''''''''''''''''''''''''''''''", 178},
    {0, "1) Choose an activity:", 0},
    {2, "- Start A New Day - continues to accumulate totals for current operating location", 0},
    {2, "- Start A New Business - erases data for current operating location and starts afresh", 0},
    {2, "- Quit For The Day - closes Tovrin.  A ${penalty} penalty will be incurred if you close before serving all customers.", 3},
    {0, "", 22},
    {0, "2) Enter the amount of insurance you would like to purchase for the current business day.  The maximum", 1},
    {4, "allowable coverage is ${coveragelimit}.  If your account balance is 0 or less, you  may not purchase insurance.", 15},
    {0, "", 120},
    {0, "3) At the start of each game, customers' faces are posted on the cars they own.  Faces will disappear after 1", 1},
    {4, "minute or until you click on any car. You may click on a customer to reveal the car he/she owns...BUT you", 1},
    {4, "will be charged a ${annoyance} customer annoyance fee. (Customers switch cars from game to game)", 26},
    {0, "", 10},
    {0, "4) When you're ready, click on the car you wish to deliver.  Your first customer will always be the girl in pink,", 1},
    {5, "standing beside the road. All cars must be dropped off at this point.  If a customer drives off in someone", 1},
    {5, "else's car, he/she will be stopped by a policeman and given a ticket for improper registration.  When the true", 0},
    {5, "owner of this car reaches the delivery point, he/she will be forced to the end of the line.  When the game ends,", 0},
    {5, "all customers whose cars have been taken will catch the bus. You will be charged ${busfare} for each bus ride.", 0},
    {0, "", 179},
    {0, "5) Once a customer reaches the delivery spot, you will have 15 seconds to deliver a car to this customer.  If", 1},
    {5, "you exceed the 15-second delivery time, you will incur a ${complaint} customer complaint charge. This charge is", 1},
    {5, "waived for the first customer of each game.", 122},
    {0, "", 2},
    {0, "HOW TO MANEUVER", 165},
    {0, "'''''''''''''''''''''''''''''''''''''''''''''''''''''", 55},
    {0, "6) Click on the car you desire to move.  To move right, press and hold the right mouse button down on the", 1},
    {5, "right-left arrow.  To move left, press and hold the left mouse button down on the right-left arrow.  To move", 1},
    {5, "upward, press and hold either mouse button down on the up arrow.  Once a car enters the upward direction,", 1},
    {5, "it cannot return to the left-right directions.  A car will stop once it reaches the delivery spot.  Once the customer", 1},
    {5, "gets into the car, you must continue to drive it upward.  If you are stopped by the policeman, once the", 1},
    {5, "policeman disappears, you must continue to drive upward until the car disappears from the road.", 24},
    {5, "You can also play with the keyboard or a gamepad.  Hold the Left, Right or Up arrow key as you would the mouse", 1},
    {5, "button.  Tab and Shift+Tab choose the next or previous car still on the lot, row by row; a dotted outline shows the", 1},
    {5, "car you have chosen, the one the keys and arrows drive.  In a panel, Tab moves between its buttons and Enter or Space", 1},
    {5, "presses the one outlined.  Escape leaves these rules, and during a day opens the menu that QUIT opens; F1 shows the", 1},
    {5, "rules.  P (or Pause) pauses and goes on again, M turns the sound off and on, [ and ] turn it down and up, H shows how", 1},
    {5, "your business went, F11 (or Alt+Enter) switches between full screen and a window, and F12 saves a screenshot.", 0},
    {0, "", 56},
    {0, "ILLEGAL MOVES", 163},
    {0, "''''''''''''''''''''''''''''''''''''''''''", 14},
    {0, "7) You will hear a beep if you try to make an illegal move. A box will appear around a car that attemps an illegal", 1},
    {5, "move. Illegal moves include the following:", 1},
    {3, "-Trying to move another car before you have completed the \"total delivery\" of the upward bound car", 3},
    {3, "-Trying to move a car in the right-left direction once the car has started upward.", 4},
    {3, "-Trying to move a car during a collision, other than the car(s) involved in the collision", 2},
    {4, "When the street traffic hits a car, a red and yellow outline shows the car (or cars) it hit.  Drive it sideways out", 1},
    {4, "of the road before the traffic goes on.", 0},
    {3, "-Trying to move upward, but front wheels are not on the road", 48},
    {3, "-Trying to move upward while a portion of another customer's car extends into the road", 0},
}};
// buildRulesText(true) puts this row, blanks included, in place of any table row whose text
// contains "F11"; today that is just the one beginning "your business went, F11". The match is on
// those three characters alone: a second row naming F11 would make this line appear twice on the
// page, and a table row reworded without F11 would stay on the page as it is. It stands outside
// the table so that kRulesLines does not count it and rulesText never shows it. It passes through
// model::withPrices like the other rows, so a price name would be filled in here too.
const RulesLine kPageFullScreenLine{5, "how your business went, and F11, Alt+Enter or the page's Full screen button switches between full screen and the page.", 0};
// clang-format on

} // namespace panels
