// Where a print job goes when the command line names no printer: to the CUPS default
// destination when a CUPS server answers, else into a PDF beside the printed text.
#pragma once

#include <string>

// "cups:" when a CUPS server answers (CUPS_SERVER, a client.conf's ServerName, else the local
// socket or localhost:631), else "pdf:".
std::string DefaultPrinterTarget();

// The server that would be asked: a socket path (starting with '/') or host:port.
std::string CupsServerAddress();
