#pragma once

// Opens a page of the maker's web site in the desktop's browser: the site's
// redirect script with the page and the referrer (the profile's "Ref"/"str",
// "unref_prog" by default, followed by the build's version tag), both
// percent-encoded as UTF-8. When it cannot be opened the user is told to
// visit the site. The pages used are "help", "home", "last" and "shpmore".
void OpenWebPage(const char* page);
