#include <cstdio>

int main() {
    std::puts("hexpop " HEXPOP_VERSION);
    return 0;
}
