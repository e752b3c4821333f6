// SystemCallback: the host's notification functions that are set as a whole
// rather than through the system hooks' table. One function per kind; setting
// another replaces it and nullptr removes it. Nothing is owned.
#pragma once

class SystemCallback
{
public:
    // Called after the active symbology (colour, weight, line style, level)
    // was changed.
    using SymbologyChangedFunction = void (*)();

    // The function the host calls after the active symbology changed;
    // nullptr removes it.
    static void SetSymbologyChangedFunction(SymbologyChangedFunction function);
    // The function set, or nullptr.
    static SymbologyChangedFunction GetSymbologyChangedFunction();
    // Calls the function set, when there is one.
    static void NotifySymbologyChanged();
};
