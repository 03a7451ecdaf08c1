/*
 * Hands the command line to scriptDriverMain and exits with its status.
 */
#include "driver.h"

int main(int argc, char** argv) {
    return scriptDriverMain(argc, argv);
}
