#include <clocale>
#include <cstdio>

int main() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    std::puts("Quorvel: the foundation libraries are built; the main window and the compilation come in later steps.");
    return 0;
}
