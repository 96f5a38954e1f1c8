#pragma once

// The stops of the agency reports while printed ticket forms are pending: the forms found shown
// in ranges in the error dialog with a grid, then the calling job ends silently (EAbort).

#include "DateTime.h"

#include <QString>

void VerificarItensEmPoderDoAgente(const QString& Agencia, const QString& CodigoZVD, TDateTime DataInicial,
                                   TDateTime DataFinal);
void VerificarItensNaoConferidos(const QString& Empresa, const QString& Agencia, TDateTime DataLimite);
