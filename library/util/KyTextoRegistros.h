#pragma once

#include <QString>

// A result list's count under its grid: "1 registro encontrado", "3 registros encontrados".
QString TextoRegistrosEncontrados(int Quantidade);
