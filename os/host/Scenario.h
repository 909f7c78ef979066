#pragma once
// A scripted walk through the application, one command a line. Blank lines and lines starting
// with '#' are skipped. Arguments are words; double quotes keep spaces (\" and \\ inside).
//
//   tap LABEL                       a view by accessibility label or shown text (a cell, or a
//                                   label inside one: row tap), or a segment by its title; fails
//                                   when the touch would land elsewhere: on a view over it (named,
//                                   also one that shows nothing), or above it, clipped away
//   type TEXT [into LABEL]          keystrokes into the labelled field, else the focused one; a
//                                   TEXT ending in \n (backslash, n) then presses Return
//   press delete                    the Delete key once in the focused text field
//   press return                    the Return key in the focused text field (press "return"
//                                   presses an alert button of that title)
//   scroll DX DY [in LABEL]         a finger's drag of the content of the labelled (else front-most)
//                                   scroll view: it ends and decelerates to rest as a finger's does
//   select row ROW [section S] [in LABEL]   a user's row tap in the labelled (else the front-most
//                                   table a touch can reach: not a closed drawer's) table
//   select row TEXT                 the row whose cell shows TEXT
//   press TITLE | press index N     a button of the alert (else action sheet) on top
//   pinch LABEL [to SCALE]          a pinch (default to 2) on the labelled view or the nearest
//                                   superview with a pinch recognizer
//   swipe left | swipe right        a completed page turn of the front-most pager (left: next)
//   rotate ORIENTATION              the device turns to portrait, upside-down, landscape-left or
//                                   landscape-right (the front-most screen is rotated)
//   home                            the home button: the application goes to the background
//   open notification               a tap on the newest notification shown to the user: the
//                                   application comes back and receives it
//   wait idle                       until the main loop and background work are idle
//   advance SECONDS                 moves time on
//   clock YYYY-MM-DDTHH:MM:SS [ZONE]  the wall-clock time in the tz zone (default UTC), which also
//                                   becomes the device's time zone; as the first command it is set
//                                   before launch, later ones move time forward (never back)
//   snapshot NAME                   writes NAME.png into the snapshot folder; fails when a control
//                                   on screen has neither an accessibility label nor a text
//   expect text TEXT | expect no text TEXT
//   expect page URL | expect no page URL     the host was (not) asked to show the page of URL
//                                   (an http(s) URL opened outside the application)
//   request METHOD URL              sends the request and waits for a 2xx reply; a URL that begins
//                                   with $NAME begins with that environment variable's value
#include <optional>
#include <string>
#include <vector>

namespace os {

class Scenario {
public:
    enum class Kind { Tap, Type, Scroll, SelectRow, Press, PressReturn, PressDelete, WaitIdle, Advance, Clock, Snapshot, ExpectText, ExpectPage, Pinch, Swipe, Rotate, Home, OpenNotification, Request };

    struct Command {
        Kind kind = Kind::WaitIdle;
        int line = 0;
        std::string text;    // label, text, title, name
        std::string target;  // the "into"/"in" label; empty: the default view; the clock's zone
        double x = 0, y = 0; // scroll delta; advance seconds, pinch scale, clock time (since 1970) in x
        long row = -1, section = 0, index = -1;
        bool negated = false;  // expect no text, expect no page
        bool thenReturn = false;  // type: Return after the text
    };

    // Parses a whole script; on the first bad line returns nullopt with "line N: ..." in `error`.
    static std::optional<Scenario> parse(const std::string& script, std::string* error = nullptr);
    // Reads and parses a file; a missing or unreadable file is an error too.
    static std::optional<Scenario> load(const std::string& path, std::string* error = nullptr);

    const std::vector<Command>& commands() const { return commands_; }

    // Removes and returns the first command when it sets the clock: the host applies it before
    // the launch.
    std::optional<Command> takeLaunchClock();

private:
    std::vector<Command> commands_;
};

}  // namespace os
