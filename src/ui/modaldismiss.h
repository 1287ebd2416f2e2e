#pragma once
// Answering "no" to whatever waits for the user, for a run that must end now (a desktop
// session ending sends SIGTERM and, soon after, SIGKILL): every modal window is rejected
// and every pop-up menu closed, innermost first. Their event loops end as soon as
// control returns to them, so the run can close and save as it does.

// Answers what is open; the number of windows and menus answered.
int OVDismissModalWindows();
