// kvStringCat: appending to narrow text in the caller's buffer.
#pragma once

// Appends fill count times to text, never letting text exceed size - 1
// characters (the buffer holds size bytes). Returns the number appended: 0 or
// less when there is no room (the negative shortfall when text is already
// longer than size - 1); 0 for a null text.
int kvStringCat_padWithChars(char* text, char fill, int count, int size);
