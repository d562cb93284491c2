#pragma once

// Before any window opens: can the graphics device the game draws with be
// made on this machine? When it cannot, the user is told and false comes back.
bool CheckGraphicsVersion();
