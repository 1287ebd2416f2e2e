#pragma once
// The maker's web host and mail address, in one place: the Help menu's commands, the
// status bar's homepage label and the about window take them from here (freshpoll's
// update button names the same homepage).

// The homepage, and how people write it (the status bar shows that).
inline constexpr char OVHomepageAddress[] = "https://orvelfont.org/";
inline constexpr char OVHomepageCaption[] = "orvelfont.org";
// The help pages of the main program.
inline constexpr char OVHelpAddress[] = "https://orvelfont.org/help/orvelfont";
// Where a donation can be made.
inline constexpr char OVDonationAddress[] = "https://orvelfont.org/donation";
// The contact mail address ("mailto:" is put before it to open it).
inline constexpr char OVContactAddress[] = "contact@orvelfont.org";
