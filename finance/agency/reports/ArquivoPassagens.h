#pragma once

// The ticket file "Passagens.txt" of one agency and period: one record of twelve fields separated
// by ";" per ticket bound to a trip date, CR LF after each, in the workstation's ANSI code page.

#include "DateTime.h"

#include <QByteArray>
#include <QString>

class SqlConnection;

struct TArquivoPassagens {
    QString Agencia;
    TDateTime DataInicial;
    TDateTime DataFinal;
    QString CodigoEmpresa; // the parameter "CodigoEmpresaGeradorTxt", read before anything is written
};

inline const QString SArquivoPassagens = QStringLiteral("Passagens.txt");

// The records of the file, and their count in Registros.
QByteArray ConteudoArquivoPassagens(SqlConnection& Conexao, const TArquivoPassagens& Param, int& Registros);
// Writes the bytes as Pasta's "Passagens.txt", written aside and moved into place, so that a
// failure leaves any earlier file as it was; false with the reason in Erro.
bool GravarArquivoPassagens(const QByteArray& Conteudo, const QString& Pasta, QString& Erro);
