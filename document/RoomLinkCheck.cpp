// The program of the rooms' link check (document/CMakeLists.txt): the room's
// library is linked whole beside this, so every call it makes must be found
// in the rooms below it.
int main() { return 0; }
