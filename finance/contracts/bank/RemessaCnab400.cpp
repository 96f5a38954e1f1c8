/*
 * Builds the 400-character records of a CNAB 400 file: a header, a detail per title and request,
 * and a trailer. Each ends with its line number in positions 395 to 400; the header's is fixed at
 * 1, so the caller counts on from 2 through the details to the trailer.
 */
#include "LeiauteRemessa.h"
#include "RegistroFixo.h"

#include "KyStrUtils.h"

namespace {

// Amounts go in cents, the fraction dropped.
} // namespace

namespace cnab400 {

QString Header(const TArquivoRemessa& Arquivo)
{
    const TBeneficiarioRemessa& b = Arquivo.Beneficiario;
    return TRegistroFixo(400)
        .Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 15, QStringLiteral("COBRANCA"))
        .CodigoNumerico(27, 4, b.Agencia)
        .CodigoNumerico(32, 8, b.Codigo)
        .Texto(40, 1, b.Digito)
        .Texto(47, 30, b.Nome)
        .Texto(77, 18, SBancoRemessa)
        .Data(95, 6, Arquivo.Agora.date())
        .Numero(101, 7, Arquivo.NumSequencial)
        .Texto(395, 6, QStringLiteral("000001"))
        .Linha();
}

QString Detalhe(const TArquivoRemessa& Arquivo, const TTituloRemessa& Titulo, const QString& Ocorrencia, int Linha)
{
    const TBeneficiarioRemessa& b = Arquivo.Beneficiario;
    // The nosso número comes from the title itself, not from a counter as in CNAB 240. It is
    // trimmed first because Zeros would keep blanks as part of the number. An amount of 1234.56
    // fills its 13 positions as 0000000123456. Street and number are joined before the cut at 37,
    // so a long street can push the number out.
    return TRegistroFixo(400)
        .Texto(1, 3, QStringLiteral("102"))
        .Texto(4, 14, b.CNPJ)
        .CodigoNumerico(18, 4, b.Agencia)
        .CodigoNumerico(23, 8, b.Codigo)
        .Texto(31, 1, b.Digito)
        .Texto(38, 25, QString::number(Titulo.Id))
        .Zeros(63, 11, Titulo.NossoNumero.trimmed())
        .Texto(77, 2, Ocorrencia)
        .Data(79, 6, Arquivo.Agora.date())
        .Texto(111, 10, Titulo.Numero)
        .Data(121, 6, Titulo.DataVencimento)
        .Centavos(127, 13, Titulo.Valor)
        .Data(151, 6, Titulo.DataLancamento)
        .Texto(161, 12, QStringLiteral("060000000000"))
        .Numero(206, 13, 0)
        .Texto(219, 2, Titulo.Cliente_TipoDocto)
        .Texto(221, 14, OnlyDigits(Titulo.Cliente_NumDocto))
        .Texto(235, 40, Titulo.Cliente_RazaoSocial)
        .Texto(275, 37, Titulo.Cliente_Logradouro + QStringLiteral(", ") + Titulo.Cliente_Numero)
        .Texto(312, 15, Titulo.Cliente_Bairro)
        .CodigoNumerico(327, 8, Titulo.Cliente_CEP)
        .Texto(335, 15, Titulo.Cliente_Localidade)
        .Texto(350, 2, Titulo.Cliente_UF)
        .Texto(392, 2, QStringLiteral("05"))
        .Numero(395, 6, Linha)
        .Linha();
}

QString Trailer(int Linha)
{
    return TRegistroFixo(400).Texto(1, 1, QStringLiteral("9")).Numero(395, 6, Linha).Linha();
}

} // namespace cnab400
