// Encoding names to code pages: the fixed table the XML reader uses for byte-order-mark-less
// files, whatever name a declaration or an html meta tag gives.
#pragma once

// The exact name "UTF-32" (compared with case): 32-bit units converted by the reader itself.
constexpr int kCodePageUtf32Internal = 65005;

// Code page of an encoding name, ASCII case ignored: 0 (the system code page) for an empty
// name, kCodePageUtf32Internal for "UTF-32", -1 for a name the table does not hold (100
// characters or more included).
int CodePageFromName(const char16_t* name);

// One row of the table: a code page and its names, lower case, separated by ','.
struct CodePageNames {
  int codePage;
  const char* names;
};

// The rows of the table in code page order (for the tool and for tests that walk every name).
const CodePageNames* CodePageTableRows(int& count);
