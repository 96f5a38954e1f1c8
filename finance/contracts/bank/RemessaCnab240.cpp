/*
 * Builds the 240-character records of a CNAB 240 file, one function per record kind, each
 * returning its line without a line end. A title takes two records, P for the slip and the amount
 * and Q for the payer, while the headers and trailers enclose the lot and the file. Nothing is
 * kept between calls: the caller supplies the record numbers, the title count and the nosso número
 * already issued. Positions no field writes stay blank, and a number too wide for its field
 * raises.
 */
#include "LeiauteRemessa.h"
#include "RegistroFixo.h"

#include "KyStrUtils.h"

namespace {

// The cooperative code in 5 with its check digit, the account in 12 with its check digit.
TRegistroFixo& conta(TRegistroFixo& r, int Inicio, const TBeneficiarioRemessa& b)
{
    // The block takes 19 positions: from 18, the code is in 18 to 22, its digit in 23, the account
    // in 24 to 35 and its digit in 36. The record comes in by reference and goes back out, so a
    // caller needs a named record but can go on chaining.
    return r.CodigoNumerico(Inicio, 5, b.Agencia)
        .Texto(Inicio + 5, 1, b.AgenciaDigito)
        .CodigoNumerico(Inicio + 6, 12, b.ContaCorrente)
        .Texto(Inicio + 18, 1, b.Digito);
}

} // namespace

namespace cnab240 {

QString HeaderArquivo(const TArquivoRemessa& Arquivo)
{
    const TBeneficiarioRemessa& b = Arquivo.Beneficiario;
    TRegistroFixo r(240);
    r.Texto(1, 8, QStringLiteral("75600000")).Texto(18, 1, QStringLiteral("2")).Texto(19, 14, b.CNPJ);
    conta(r, 53, b)
        .Texto(72, 1, QStringLiteral("0"))
        .Texto(73, 30, b.Nome)
        .Texto(103, 30, QStringLiteral("SICOOB"))
        .Texto(143, 1, QStringLiteral("1"))
        .Data(144, 8, Arquivo.Agora.date())
        .Texto(152, 6, Arquivo.Agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 6, Arquivo.NumSequencial)
        .Texto(164, 8, QStringLiteral("08100000"));
    return r.Linha();
}

QString HeaderLote(const TArquivoRemessa& Arquivo)
{
    const TBeneficiarioRemessa& b = Arquivo.Beneficiario;
    TRegistroFixo r(240);
    // From the CNPJ to the name, each field sits one position later than in the file header (20,
    // 54 and 74 against 19, 53 and 73), so positions cannot be copied from one to the other.
    r.Texto(1, 11, QStringLiteral("75600011R01"))
        .Texto(14, 3, QStringLiteral("040"))
        .Texto(18, 2, QStringLiteral("20"))
        .Texto(20, 14, b.CNPJ);
    conta(r, 54, b)
        .Texto(74, 30, b.Nome)
        .Numero(184, 8, Arquivo.NumSequencial)
        .Data(192, 8, Arquivo.Agora.date())
        .Texto(200, 8, QStringLiteral("00000000"));
    return r.Linha();
}

QString SegmentoP(const TArquivoRemessa& Arquivo, const TTituloRemessa& Titulo, const TNumerosBoleto& Numeros,
                  const QString& Movimento, int Registro)
{
    const TBeneficiarioRemessa& b = Arquivo.Beneficiario;
    // The title's Id is written twice, right-aligned at 63 and left-aligned at 196.
    const QString id = QString::number(Titulo.Id);
    TRegistroFixo r(240);
    // Registro has five digits, so a number above 99999 raises. Of Numeros only the nosso número
    // is written: 00000028 fills its ten positions as 0000000028.
    r.Texto(1, 8, QStringLiteral("75600013")).Numero(9, 5, Registro).Texto(14, 1, QStringLiteral("P"));
    r.Texto(16, 2, Movimento);
    conta(r, 18, b)
        .Zeros(38, 10, Numeros.NossoNumero)
        .Texto(48, 5, QStringLiteral("01014"))
        .Texto(58, 2, QStringLiteral("10"))
        .Texto(61, 2, QStringLiteral("22"))
        .TextoDireita(63, 15, id)
        .Data(78, 8, Titulo.DataVencimento)
        .Centavos(86, 15, Titulo.Valor)
        .Texto(101, 5, QStringLiteral("00000"))
        .Texto(107, 3, QStringLiteral("02A"))
        .Data(110, 8, Titulo.DataLancamento)
        .Texto(118, 1, QStringLiteral("2"))
        // Interest runs from the day after the due date.
        .Data(119, 8, Titulo.DataVencimento.addDays(1))
        .Numero(127, 15, 600)
        .Texto(142, 1, QStringLiteral("0"))
        .Texto(143, 8, QStringLiteral("00000000"))
        .Numero(151, 45, 0)
        .Texto(196, 25, id)
        .Texto(221, 4, QStringLiteral("1050"))
        .Texto(228, 2, QStringLiteral("09"))
        .Numero(230, 10, 0);
    return r.Linha();
}

QString SegmentoQ(const TTituloRemessa& Titulo, int Registro)
{
    // Punctuation is dropped before the length decides the kind: 11 digits (a CPF) write 1, any
    // other length writes 2. A CPF then gets four zeros on the left to fill its 15 positions.
    const QString documento = OnlyDigits(Titulo.Cliente_NumDocto);
    return TRegistroFixo(240)
        .Texto(1, 8, QStringLiteral("75600013"))
        .Numero(9, 5, Registro)
        .Texto(14, 1, QStringLiteral("Q"))
        .Texto(16, 2, QStringLiteral("01"))
        .Texto(18, 1, documento.size() == 11 ? QStringLiteral("1") : QStringLiteral("2"))
        .Zeros(19, 15, documento)
        .Texto(34, 40, Titulo.Cliente_RazaoSocial)
        .Texto(74, 40, Titulo.Cliente_Logradouro + QStringLiteral(", ") + Titulo.Cliente_Numero)
        .Texto(114, 15, Titulo.Cliente_Bairro)
        .CodigoNumerico(129, 8, Titulo.Cliente_CEP)
        .Texto(137, 15, Titulo.Cliente_Localidade)
        .Texto(152, 2, Titulo.Cliente_UF)
        .Texto(154, 1, QStringLiteral("0"))
        .Numero(155, 15, 0)
        .Texto(210, 3, QStringLiteral("000"))
        .Linha();
}

QString TrailerLote()
{
    TRegistroFixo r(240);
    // Each total takes 23 positions, a quantity in 6 and a value in 17, so the starts 24, 47, 70
    // and 93 follow without a gap and end at 115.
    r.Texto(1, 8, QStringLiteral("75600015")).Texto(18, 6, QStringLiteral("000001"));
    // The bank reads the constant 1 in every quantity and value of the lot's totals.
    for (int inicio : {24, 47, 70, 93})
        r.Numero(inicio, 6, 1).Numero(inicio + 6, 17, 1);
    return r.Linha();
}

QString TrailerArquivo(int Titulos)
{
    // Titulos is written as passed, in six digits: 12 becomes 000012, and above 999999 it raises.
    return TRegistroFixo(240)
        .Texto(1, 8, QStringLiteral("75699999"))
        .Texto(18, 6, QStringLiteral("000001"))
        .Numero(24, 6, Titulos)
        .Texto(30, 6, QStringLiteral("000000"))
        .Linha();
}

} // namespace cnab240
