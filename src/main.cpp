/*
 * Starts the program by handing its arguments to runCalvetra and returning its result.
 */
#include "shell/startup.h"

int main(int argc, char **argv)
{
    return calvetra::runCalvetra(argc, argv);
}
