#include "lib.h"

int main() { return dravine::runApplication(); }
