#pragma once

namespace till
{

// tillfront once its application object is made: the style, the data module with the program's
// connection, the sale window (its start makes sure no other copy runs and admits a cashier),
// then the message loop until the sale window closes. The data module is made first, so the
// sale window and everything it opened are gone before the connection closes. Returns the
// program's exit code.
int runProgram();

} // namespace till
