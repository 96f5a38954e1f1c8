/*
 * Produces bank-slip files for the titles of one invoice in two independent ways. One runs a
 * single query whose columns are already formatted to their widths and hands the result to the
 * data module to be written as lines. The other works in two steps that must run in order:
 * NumerarBoletosHSBC stores a number with its check digit on each slip title that has none, and
 * GravarBoletosHSBC then reads the numbered titles and writes a three-line file for each. The
 * NossoNumero column is the link between the two steps, so a title not yet numbered gets no file.
 */
#include "ExportacaoBoletoFatura.h"
#include "RegistroFixo.h"

#include "DataModule.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "OsFile.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <QDir>

namespace {

const QString SNenhumBoleto = QStringLiteral("Nenhum registro disponível para esta operação.");

// A title's value with its differences.
const char* const STotalTitulo =
    "(t.Valor + IFNULL((SELECT SUM(d.Valor) FROM ContaReceberDiferenca d WHERE d.ContaReceber_Id = t.Id), 0))";

// Refuses an empty value on its own, since OnlyDigits of an empty text equals it and the
// comparison alone would let it pass. The trimmed text comes back: " 120 " gives "120", while
// "12-0" raises the error with the parameter's name.
QString somenteDigitos(const QString& Nome, const QString& Valor)
{
    const QString v = Valor.trimmed();
    if (v.isEmpty() || OnlyDigits(v) != v)
        throw Exception(QStringLiteral("O parâmetro %1 deve conter somente dígitos: \"%2\"").arg(Nome, v));
    return v;
}

// Rounded to cents, halves away from zero.
Currency centavos(Currency Valor)
{
    return Valor.rounded(2);
}

} // namespace

TBeneficiarioHSBC BeneficiarioHSBC(TParametro& Parametros)
{
    TBeneficiarioHSBC b;
    b.CodigoCliente = Parametros.AsString(QStringLiteral("BoletoHSBC_CodigoCliente")).trimmed();
    b.NumeroSequencial = Parametros.AsString(QStringLiteral("BoletoHSBC_NumeroSequencial")).trimmed();
    b.AgenciaConta = Parametros.AsString(QStringLiteral("BoletoHSBC_AgenciaConta")).trimmed();
    b.NomeEmpresa = Parametros.AsString(QStringLiteral("BoletoHSBC_NomeEmpresa")).trimmed();
    b.CNPJ = Parametros.AsString(QStringLiteral("BoletoHSBC_CNPJ")).trimmed();
    return b;
}

QChar DigitoNossoNumeroHSBC(const QString& Base)
{
    // For the base 12345 the sum from the right is 5*2 + 4*3 + 3*4 + 2*5 + 1*6 = 50, the remainder
    // by 11 is 6 and the digit is 5. Remainders 0 and 1 would give 11 and 10, which don't fit one
    // character; 10 is sent to 0 as well instead of giving 1.
    const int r = WeightedDigitSumFrom(Base, 2, 7) % 11;
    return QLatin1Char(char(r <= 1 || r == 10 ? '0' : '0' + 11 - r));
}

int ExportarBoletoBradesco(TDM& Dm, int Fatura_Id, const QString& Arquivo)
{
    // Each column cast to its width: the line file writes every field filled to its size.
    const QString total = QString::fromLatin1(STotalTitulo);
    // Turns an amount into cents without a decimal point, filled with zeros on the left: 150.75
    // becomes 15075 and then 0000000015075. The inner ROUND fixes the cents before the
    // multiplication.
    const QString valor = [](const QString& v, int largura) {
        return QStringLiteral("CAST(LPAD(CAST(ROUND(ROUND(%1, 2) * 100) AS CHAR), %2, '0') AS CHAR(%2))")
            .arg(v)
            .arg(largura);
    }(total, 13);
    // This is 0.2 percent of the title's total, rounded to cents and written the same way: 1500.00
    // gives 3.00 and so 0000000000300.
    const QString mora =
        QStringLiteral("CAST(LPAD(CAST(ROUND(ROUND(%1 * 0.2 / 100, 2) * 100) AS CHAR), 13, '0') AS CHAR(13))")
            .arg(total);
    // Takes the invoice's titles whatever their document type, unlike the two HSBC functions,
    // which keep only the type validated as Boleto. Both amount expressions refer to the alias t,
    // so ContaReceber must keep it.
    const auto q = KyOpenQuery(Dm.Connection, QStringLiteral(R"(
        SELECT CAST(CONCAT('QBX', t.Pessoa_Id_Cliente) AS CHAR(15)) AS CODIGOSAC,
               CAST('' AS CHAR(15)) AS CODIGOSAR,
               CAST(t.Numero AS CHAR(10)) AS NUMDOC,
               CAST('' AS CHAR(12)) AS NOSSONUM,
               CAST(DATE_FORMAT(t.DataVencimento, '%d%m%Y') AS CHAR(8)) AS DATAVENC,
               CAST(DATE_FORMAT(t.DataLancamento, '%d%m%Y') AS CHAR(8)) AS DTEMISSAO,
               CAST('' AS CHAR(8)) AS DTDESC,
               )") + valor + QStringLiteral(R"( AS VALDOC,
               CAST(REPEAT('0', 13) AS CHAR(13)) AS VALABAT,
               CAST(REPEAT('0', 10) AS CHAR(10)) AS VALBONIF,
               CAST(REPEAT('0', 13) AS CHAR(13)) AS VALIOF,
               )") + mora + QStringLiteral(R"( AS VALMORA,
               CAST(REPEAT('0', 13) AS CHAR(13)) AS VALDESC,
               CAST('01' AS CHAR(2)) AS ESPECIE,
               CAST('E' AS CHAR(1)) AS LOCALIMP,
               CAST('N' AS CHAR(1)) AS ACEITE,
               CAST('05' AS CHAR(2)) AS PRAZOPROT,
               CAST(LPAD('SUJEITO A PROTESTO APOS 05 DIAS DO VENCIMENTO', 80, ' ') AS CHAR(80)) AS MENSAGEM1,
               CAST('' AS CHAR(80)) AS MENSAGEM2,
               CAST('' AS CHAR(80)) AS MENSAGEM3,
               CAST('' AS CHAR(80)) AS MENSAGEM4
          FROM ContaReceber t
         WHERE t.Fatura_Id = :Fatura_Id
         ORDER BY t.Id)"),
                               {{"Fatura_Id", Fatura_Id}});
    // Leaving before DataSetToFile means that an invoice without titles doesn't touch a file
    // already at that path.
    if (q->IsEmpty())
        return 0;
    Dm.DataSetToFile(*q, Arquivo);
    return q->RecordCount();
}

QStringList NumerarBoletosHSBC(SqlConnection& Conexao, int Fatura_Id, const TBeneficiarioHSBC& Beneficiario)
{
    const QString sequencial =
        somenteDigitos(QStringLiteral("BoletoHSBC_NumeroSequencial"), Beneficiario.NumeroSequencial);
    QStringList numeros;
    SqlTransaction tx(Conexao);
    // Read under their locks: a second export at once waits and finds them numbered.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT t.Id FROM ContaReceber t JOIN TipoDocumento d ON d.Id = t.TipoDocumento_Id
         WHERE t.Fatura_Id = :Fatura_Id AND d.Validacao = 'Boleto' AND IFNULL(t.NossoNumero, '') = ''
         ORDER BY t.DataVencimento, t.Id FOR UPDATE)"),
                               {{"Fatura_Id", Fatura_Id}});
    if (q->IsEmpty())
        throw Exception(SNenhumBoleto);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString base =
            KyScalar(Conexao, QStringLiteral("SELECT Func_CalcNumeroBoleto(:Cliente, :Sequencial)"),
                     {{"Cliente", Beneficiario.CodigoCliente}, {"Sequencial", sequencial.toLongLong()}})
                .toString();
        // The base must be pure digits because the check digit is computed from them; an empty one
        // would become a number made of the check digit alone. The exception leaves before the
        // commit below, so the numbers given to earlier titles of this run aren't committed
        // either.
        if (base.isEmpty() || OnlyDigits(base) != base)
            throw Exception(QStringLiteral("Número de boleto inválido: \"%1\"").arg(base));
        const QString nosso = base + DigitoNossoNumeroHSBC(base);
        KyExecSQL(Conexao, QStringLiteral("UPDATE ContaReceber SET NossoNumero = :Nosso WHERE Id = :Id"),
                  {{"Nosso", nosso}, {"Id", q->FieldByName(QStringLiteral("Id")).AsInteger()}});
        numeros << nosso;
    }
    tx.commit();
    return numeros;
}

QStringList GravarBoletosHSBC(SqlConnection& Conexao, int Fatura_Id, const TBeneficiarioHSBC& Beneficiario,
                              const QDate& Hoje, const QString& Pasta)
{
    const QDir pasta(Pasta);
    // QDir takes an empty path as the current directory, which exists, so the empty text has to be
    // refused on its own. The folder isn't created here.
    if (Pasta.trimmed().isEmpty() || !pasta.exists())
        throw Exception(QStringLiteral("A pasta dos arquivos de boleto não foi encontrada:\r%1").arg(Pasta));
    // The address is the customer's residential one with the lowest Id, which keeps one row per
    // title when there are several. Street name and postal code come from the linked tables first
    // and from the address row when those are null.
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral(R"(
        SELECT t.Numero, t.NossoNumero, t.DataVencimento, t.DataLancamento, )")
                                   + QString::fromLatin1(STotalTitulo) + QStringLiteral(R"( AS Total,
               p.Tipo, p.Nome, Func_Digits(IF(p.Tipo = 'Fisica', pf.CPF, pj.CNPJ)) AS Documento,
               e.Id IS NOT NULL AS TemEndereco,
               CONCAT_WS(' ', NULLIF(tl.Descricao, ''), IFNULL(lg.Nome, e.Logradouro), NULLIF(e.Numero, ''),
                         NULLIF(e.Complemento, '')) AS Endereco,
               e.Bairro, l.Nome AS Cidade, u.Sigla AS UF,
               Func_Digits(IFNULL(IF(IFNULL(l.TipoCep, 0) = 0, lc.CEP, ll.CEP), e.CEP)) AS CEP
          FROM ContaReceber t
          JOIN TipoDocumento d ON d.Id = t.TipoDocumento_Id
          JOIN Pessoa p ON p.Id = t.Pessoa_Id_Cliente
          LEFT JOIN PessoaFisica pf ON pf.Pessoa_Id = p.Id
          LEFT JOIN PessoaJuridica pj ON pj.Pessoa_Id = p.Id
          LEFT JOIN PessoaEndereco e ON e.Id = (SELECT MIN(x.Id) FROM PessoaEndereco x
                                                 WHERE x.Pessoa_Id = p.Id AND x.Tipo = 'Residencial')
          LEFT JOIN Localidade l ON l.Id = e.Localidade_Id
          LEFT JOIN UF u ON u.Id = l.UF_Id
          LEFT JOIN LocalidadeLogradouro ll ON ll.Id = e.LocalidadeLogradouro_Id
          LEFT JOIN TipoLogradouro tl ON tl.Id = ll.TipoLogradouro_Id
          LEFT JOIN Logradouro lg ON lg.Id = ll.Logradouro_Id
          LEFT JOIN LocalidadeCEP lc ON lc.Id = e.LocalidadeCEP_Id
         WHERE t.Fatura_Id = :Fatura_Id AND d.Validacao = 'Boleto' AND IFNULL(t.NossoNumero, '') <> ''
         ORDER BY t.DataVencimento, t.Id)"),
                               {{"Fatura_Id", Fatura_Id}});
    if (q->IsEmpty())
        throw Exception(SNenhumBoleto);
    // Header and trailer are the same for each file of the run, so they are built once. The last
    // six positions hold 000001 here, 000002 in the detail and 000003 in the trailer, which fits
    // only while a file has exactly one detail line.
    const QString header = TRegistroFixo(400)
                               .Texto(1, 26, QStringLiteral("01REMESSA01COBRANCA"))
                               .CodigoNumerico(27, 18, Beneficiario.AgenciaConta)
                               .Texto(47, 30, Beneficiario.NomeEmpresa)
                               .Texto(77, 18, QStringLiteral("399HSBC"))
                               .Data(95, 6, Hoje)
                               .Texto(101, 17, QStringLiteral("01600BPI  LANCV08"))
                               .Texto(395, 6, QStringLiteral("000001"))
                               .Linha();
    const QString trailer =
        TRegistroFixo(400).Texto(1, 1, QStringLiteral("9")).Texto(395, 6, QStringLiteral("000003")).Linha();
    QStringList escritos;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto campo = [&](const char* nome) -> Field& { return q->FieldByName(QLatin1String(nome)); };
        const QString nosso = campo("NossoNumero").AsString().trimmed();
        // The name comes from the database: only its digits make the file's name.
        const QString nome = OnlyDigits(nosso);
        // A number without digits would leave a file name of just .txt, so its title is passed
        // over.
        if (nome.isEmpty())
            continue;
        const Currency total = campo("Total").AsCurrency();
        // Stays blank for a customer without a residential address. Otherwise the block is laid
        // out with its own positions 1 to 77 and placed whole at 275 of the detail, so its
        // position 53 ends up at 327.
        QString endereco(77, QLatin1Char(' '));
        if (campo("TemEndereco").AsInteger() != 0)
            endereco = TRegistroFixo(77)
                           .Texto(1, 38, campo("Endereco").AsString())
                           .Texto(41, 12, campo("Bairro").AsString())
                           .CodigoNumerico(53, 8, campo("CEP").AsString())
                           .Texto(61, 15, campo("Cidade").AsString())
                           .Texto(76, 2, campo("UF").AsString())
                           .Linha();
        // Position 111 takes the five characters before the last one of the number, followed by
        // the year of Hoje: with 12345678901 and a date in 2024, mid(5, 5) gives 67890 and the
        // field is 678902024. The max keeps the start from going negative when the number has
        // fewer than six characters.
        const QString detalhe =
            TRegistroFixo(400)
                .Texto(1, 3, QStringLiteral("102"))
                .Texto(4, 14, Beneficiario.CNPJ)
                .CodigoNumerico(18, 18, Beneficiario.AgenciaConta)
                .Texto(38, 25, campo("Numero").AsString())
                .Texto(63, 11, nosso)
                .Numero(74, 34, 0)
                .Texto(108, 3, QStringLiteral("101"))
                .Texto(111, 10, nosso.mid(std::max<qsizetype>(0, nosso.size() - 6), 5) + QString::number(Hoje.year()))
                .Data(121, 6, campo("DataVencimento").AsDateTime().toQDate())
                .Centavos(127, 13, centavos(total))
                .Texto(140, 11, QStringLiteral("3990000098N"))
                .Data(151, 6, campo("DataLancamento").AsDateTime().toQDate())
                .Texto(157, 4, QStringLiteral("7500"))
                .Centavos(161, 13, centavos(total * Currency::fromRaw(400) / Currency(30)))
                .Numero(174, 45, 0)
                .Texto(219, 2,
                       campo("Tipo").AsString() == QLatin1String("Fisica") ? QStringLiteral("01")
                                                                           : QStringLiteral("02"))
                .Texto(221, 14, campo("Documento").AsString())
                .Texto(235, 40, campo("Nome").AsString())
                .Texto(275, 77, endereco)
                .Texto(392, 9, QStringLiteral("109000002"))
                .Linha();
        const QString caminho = pasta.filePath(nome + QStringLiteral(".txt"));
        OsSaveFile f(caminho);
        const QByteArray bytes = BytesArquivoBanco({header, detalhe, trailer});
        // The size comparison catches a write that stored only part of the bytes. A failure stops
        // the loop, and files already written for earlier titles stay in the folder.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, f.errorString()));
        escritos << QDir::toNativeSeparators(caminho);
    }
    return escritos;
}
