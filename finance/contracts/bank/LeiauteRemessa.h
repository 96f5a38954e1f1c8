#pragma once

// The lines of the two remittance layouts, each record at the positions the banks read.

#include "GravacaoRemessa.h"
#include "NumerosBoleto.h"

#include <QDateTime>
#include <QString>

struct TArquivoRemessa {
    const TBeneficiarioRemessa& Beneficiario;
    QDateTime Agora;
    int NumSequencial = 0;
};

namespace cnab400 {
QString Header(const TArquivoRemessa& Arquivo);
// Ocorrencia: "01" registers the slip, "03" asks its cancellation. Linha: the line's number.
QString Detalhe(const TArquivoRemessa& Arquivo, const TTituloRemessa& Titulo, const QString& Ocorrencia, int Linha);
QString Trailer(int Linha);
} // namespace cnab400

namespace cnab240 {
QString HeaderArquivo(const TArquivoRemessa& Arquivo);
QString HeaderLote(const TArquivoRemessa& Arquivo);
// Movimento: "01" registers the slip, "02" asks its write-off. Registro: the title's number in the lot.
QString SegmentoP(const TArquivoRemessa& Arquivo, const TTituloRemessa& Titulo, const TNumerosBoleto& Numeros,
                  const QString& Movimento, int Registro);
QString SegmentoQ(const TTituloRemessa& Titulo, int Registro);
QString TrailerLote();
QString TrailerArquivo(int Titulos);
} // namespace cnab240
