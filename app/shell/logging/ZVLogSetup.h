#pragma once
// Attaches the application's loggers to the logging framework at start-up:
//   system log and console at level 3, the crash-log copy at level 3, the rolling file at all
//   levels; each masks secret and personal values (ZVLogMasking).
// It also routes the platform's own log front (os::log) into the framework with the level value
// 31, so that lines of the foundation layer reach the same loggers.
class ZVLogSetup {
public:
    static void attachLoggers();
    // Removes what attachLoggers() added and gives os::log its own output back.
    static void detachLoggers();

    static void routePlatformLog();
    static void unroutePlatformLog();
};
