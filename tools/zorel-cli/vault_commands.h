#pragma once

#include <QStringList>

namespace zorel::cli {

// "links": prints the wiki-link targets of the note text on stdin, one per line.
int runLinks(const QStringList& arguments);

// "vault tree DIR" and "vault graph DIR": open DIR as a vault with the real store on the
// real host and print its tree or its link graph as JSON.
int runVault(const QStringList& arguments);

} // namespace zorel::cli
