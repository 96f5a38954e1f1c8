// The remittance files: the cooperative bank's slip numbers, the checks of the titles, codes kept
// as numbers at their full width, the CNAB 400 and CNAB 240 files of the case folders byte for
// byte with their marks and file rows, a failure after the file was written, a disk that takes
// only part of the file, a commit lost after the file took its name, and two workstations writing
// files of one beneficiary at once.

#include "banco_apoio.h"

#include "GravacaoRemessa.h"
#include "LeiauteRemessa.h"
#include "NumerosBoleto.h"
#include "RegistroFixo.h"

#include "Exception.h"
#include "KyFileSizeLimit.h"
#include "KyMysqlTestProxy.h"

#include <QTemporaryDir>

#include <barrier>
#include <functional>
#include <thread>

namespace financeiro {
namespace {

class BancoRemessa : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        m_contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
        ASSERT_TRUE(m_saida.isValid());
    }

    // A bank-slip title of the client, with its list row: number, launch and due dates, value, the
    // client's document kind and number, name and address, the cancellation and sent marks, the
    // stored slip numbers and the database's own sent mark.
    TTituloRemessa Titulo(const QStringList& c)
    {
        TTituloRemessa t;
        t.Numero = c.value(0);
        t.DataLancamento = QDate::fromString(c.value(1), Qt::ISODate);
        t.DataVencimento = QDate::fromString(c.value(2), Qt::ISODate);
        t.Valor = *Currency::parse(c.value(3));
        t.Cliente_TipoDocto = c.value(4);
        t.Cliente_NumDocto = c.value(5);
        t.Cliente_RazaoSocial = c.value(6);
        t.Cliente_Logradouro = c.value(7);
        t.Cliente_Numero = c.value(8);
        t.Cliente_Bairro = c.value(9);
        t.Cliente_CEP = c.value(10);
        t.Cliente_Localidade = c.value(11);
        t.Cliente_UF = c.value(12);
        t.TemCancelamento = c.value(13) == QLatin1String("1");
        t.EnviadoRemessa = c.value(14) == QLatin1String("1");
        t.NossoNumero = c.value(15);
        t.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
        // Ids of the fixture's own, so that the files read the same in any order of the tests.
        t.Id = ++m_ultimoId;
        Exec(QStringLiteral(
                 "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                 " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id,"
                 " EnviadoRemessa, NossoNumero, CodigoBarras, LinhaDigitavel)"
                 " VALUES (:Id, :Numero, :Lanc, :Venc, :Valor, 1, 20, 3, 1, :Contrato, :Enviado, :Nosso, :Barras,"
                 " :Linha)"),
             {{"Id", t.Id},
              {"Numero", t.Numero},
              {"Lanc", c.value(1)},
              {"Venc", c.value(2)},
              {"Valor", c.value(3)},
              {"Contrato", m_contrato},
              // The database's mark may differ from the list's: another workstation sent it since.
              {"Enviado", c.value(18).isEmpty() ? (t.EnviadoRemessa ? 1 : 0) : c.value(18).toInt()},
              {"Nosso", t.NossoNumero.isEmpty() ? Variant::null() : Variant(t.NossoNumero)},
              {"Barras", c.value(16).isEmpty() ? Variant::null() : Variant(c.value(16))},
              {"Linha", c.value(17).isEmpty() ? Variant::null() : Variant(c.value(17))}});
        return t;
    }

    static TBeneficiarioRemessa Beneficiario(const QStringList& c)
    {
        return {c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5), c.value(6), c.value(7)};
    }

    // The pedido of a case: its titles inserted, its earlier files and counter in place.
    TPedidoRemessa Pedido(const TCaso& caso)
    {
        TPedidoRemessa p;
        p.Leiaute = caso.Valor(QStringLiteral("leiaute")) == QLatin1String("240") ? TLeiauteRemessa::Cnab240
                                                                                  : TLeiauteRemessa::Cnab400;
        p.Beneficiario = Beneficiario(caso.Todos(QStringLiteral("beneficiario")).value(0));
        p.Agora = QDateTime::fromString(caso.Valor(QStringLiteral("agora")), Qt::ISODate);
        p.Pasta = m_saida.path();
        for (const QStringList& t : caso.Todos(QStringLiteral("titulo")))
            p.Titulos << Titulo(t);
        for (const QStringList& a : caso.Todos(QStringLiteral("anterior")))
            Exec(QStringLiteral("INSERT INTO RemessaBancaria (Tipo, DataGravacao, NumSequencial, ArquivoNome, Banco,"
                                " Beneficiario) VALUES (1, :Data, :Seq, :Nome, '097CENTRALCRED', :Benef)"),
                 {{"Data", a.value(0)}, {"Seq", a.value(1).toInt()}, {"Nome", a.value(2)}, {"Benef", a.value(3)}});
        if (!p.Beneficiario.ChaveContador.isEmpty())
            Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, :Valor)"),
                 {{"Nome", p.Beneficiario.ChaveContador}, {"Valor", caso.Valor(QStringLiteral("contador"))}});
        return p;
    }

    // What the run left in the database, one line each.
    static QString Estado(const QString& chave)
    {
        QStringList r;
        r << QStringLiteral("títulos: ")
                 + Lista(
                     QStringLiteral("SELECT CONCAT_WS(' ', Numero, EnviadoRemessa, EnviadoRemessaCancel,"
                                    " IFNULL(NossoNumero, '-'), IFNULL(CodigoBarras, '-'), IFNULL(LinhaDigitavel, '-'))"
                                    " FROM ContaReceber ORDER BY Id"));
        r << QStringLiteral("arquivos: ")
                 + Lista(QStringLiteral("SELECT CONCAT_WS(' ', Tipo, DataGravacao, NumSequencial, ArquivoNome, Banco,"
                                        " Beneficiario) FROM RemessaBancaria ORDER BY Id"));
        if (!chave.isEmpty())
            r << QStringLiteral("contador: ")
                     + Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = :Nome"), {{"Nome", chave}});
        return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    QStringList Escritos() const { return QDir(m_saida.path()).entryList(QDir::Files, QDir::Name); }

    int m_contrato = 0;
    int m_ultimoId = 100;
    QTemporaryDir m_saida;
};

// A title of the check table: every column filled and valid.
TTituloRemessa tituloValido()
{
    TTituloRemessa t;
    t.Id = 7;
    t.Numero = QStringLiteral("000123");
    t.DataLancamento = QDate(2026, 3, 10);
    t.DataVencimento = QDate(2026, 4, 10);
    t.Valor = moeda("10.00");
    t.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
    t.Cliente_TipoDocto = QStringLiteral("02");
    t.Cliente_NumDocto = QStringLiteral("55.666.777/0001-81");
    t.Cliente_RazaoSocial = QStringLiteral("Turismo Serra Alta");
    t.Cliente_Logradouro = QStringLiteral("Av. São João");
    t.Cliente_Numero = QStringLiteral("500");
    t.Cliente_Bairro = QStringLiteral("Batel");
    t.Cliente_CEP = QStringLiteral("80020000");
    t.Cliente_Localidade = QStringLiteral("Curitiba");
    t.Cliente_UF = QStringLiteral("PR");
    return t;
}

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// A line with a character past ASCII is written in Windows-1252 where it stands, between plain ones.
TEST(BancoArquivo, LinesAsWindows1252BytesEachWithCrLf)
{
    EXPECT_EQ(
        BytesArquivoBanco({QStringLiteral("AB"), QStringLiteral("N\u00BA 5 \u20AC"), QString(), QStringLiteral("Z")}),
        QByteArray("AB\r\nN\xBA 5 \x80\r\n\r\nZ\r\n"));
    EXPECT_EQ(BytesArquivoBanco({}), QByteArray());
    // A character outside the code page's plane is one "?", and the file ends at its last CR LF.
    EXPECT_EQ(BytesArquivoBanco({QStringLiteral("A\U0001F600B"), QStringLiteral("C")}), QByteArray("A?B\r\nC\r\n"));
    // Lines longer than the eight characters narrowed at once, the odd character inside a block of
    // them and past the last whole block.
    EXPECT_EQ(BytesArquivoBanco({QStringLiteral("0123456789ABCDEFG"), QStringLiteral("0123456789\u00C7BCDEFGHI"),
                                 QStringLiteral("0123456789ABCDEF\u00E3")}),
              QByteArray("0123456789ABCDEFG\r\n0123456789\xC7"
                         "BCDEFGHI\r\n0123456789ABCDEF\xE3\r\n"));
}

// A record's text with a character past the 16-bit range, or a lone half of a surrogate pair, takes
// one position, the one "?" the file writes for it: the record keeps its length and the field after
// it its place, whichever way the text is aligned and wherever a cut falls.
TEST(BancoArquivo, ACharacterPastTheCodeUnitTakesOnePositionOfItsField)
{
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString alta(QChar(0xD83D)), baixa(QChar(0xDE00));
    struct Caso {
        std::function<void(TRegistroFixo&, const QString&)> Escrever;
        QString Valor;
        QByteArray Campo;
    } casos[] = {
        {[](TRegistroFixo& r, const QString& v) { r.Texto(3, 8, v); }, "JOS\u00C9 " + e + "S", "JOSE ?S "},
        {[](TRegistroFixo& r, const QString& v) { r.Texto(3, 8, v); }, "ABCDEFG" + e + "XYZ", "ABCDEFG?"},
        {[](TRegistroFixo& r, const QString& v) { r.Texto(3, 8, v); }, "AB" + alta, "AB?     "},
        {[](TRegistroFixo& r, const QString& v) { r.TextoDireita(3, 8, v); }, e + e + "A", "     ??A"},
        {[](TRegistroFixo& r, const QString& v) { r.TextoDireita(3, 8, v); }, baixa + "A", "      ?A"},
        {[](TRegistroFixo& r, const QString& v) { r.Zeros(3, 8, v); }, "12" + e, "0000012?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Campo.toStdString());
        TRegistroFixo r(20);
        r.Texto(1, 2, QStringLiteral("AA"));
        c.Escrever(r, c.Valor);
        // The halves of a pair ending one field and starting the next stay two characters.
        r.Texto(11, 2, "A" + alta).Texto(13, 2, baixa + "B").Numero(15, 6, 42);
        EXPECT_EQ(BytesArquivoBanco({r.Linha()}), "AA" + c.Campo + "A??B000042\r\n");
    }
}

// A code a column may keep as a number reaches the bank at its full width from the writer itself:
// a São Paulo postcode read without its leading zero or typed with its hyphen, an agency, a
// beneficiary code and an account set short; a blank code stays blank, one too long is refused.
TEST(BancoArquivo, CodesKeptAsNumbersAreWrittenAtTheirFullWidth)
{
    const TBeneficiarioRemessa b{QStringLiteral("VIAÇÃO"), QStringLiteral("11222333000181"),
                                 QStringLiteral("1234"),   QStringLiteral("9"),
                                 QStringLiteral("97"),     QStringLiteral("1"),
                                 QStringLiteral("5678"),   QString()};
    const TArquivoRemessa arquivo{b, QDateTime(QDate(2026, 4, 15), QTime(9, 30)), 1};
    const auto campo = [](const QString& linha, int inicio, int largura) { return linha.mid(inicio - 1, largura); };
    TTituloRemessa t = tituloValido();
    for (const char* cep : {"1310100", "01310-100"}) {
        t.Cliente_CEP = QString::fromLatin1(cep);
        EXPECT_EQ(campo(cnab400::Detalhe(arquivo, t, QStringLiteral("01"), 2), 327, 8), QStringLiteral("01310100"))
            << cep;
        EXPECT_EQ(campo(cnab240::SegmentoQ(t, 2), 129, 8), QStringLiteral("01310100")) << cep;
    }
    EXPECT_EQ(campo(cnab400::Header(arquivo), 27, 14), QStringLiteral("0097 000012349"));
    EXPECT_EQ(campo(cnab400::Detalhe(arquivo, t, QStringLiteral("01"), 2), 18, 14), QStringLiteral("0097 000012349"));
    EXPECT_EQ(campo(cnab240::HeaderArquivo(arquivo), 53, 19), QStringLiteral("0009710000000056789"));
    EXPECT_EQ(campo(TRegistroFixo(10).CodigoNumerico(2, 8, QStringLiteral(" - ")).Linha(), 1, 10), QString(10, u' '));
    t.Cliente_CEP = QStringLiteral("013101000");
    EXPECT_EQ(erroDe([&] { cnab240::SegmentoQ(t, 2); }),
              QStringLiteral("Código 013101000 não cabe no campo da posição 129."));
}

TEST(BancoNumeros, NossoNumeroCheckDigitAndItsSpecialRemainders)
{
    // Cooperative 3069, client 123456: S = 3069 0000123456 N; weights 3 1 9 7 from the left.
    const TBoletoSicoob b(QStringLiteral("3069"), QStringLiteral("123456"));
    struct Caso {
        std::int64_t n;
        const char* esperado;
    };
    // Remainders: 0 gives 9 (digit 2), 8 gives 0 (digit 0), 1 gives 1 (digit 0), 4 gives 10
    // (digit 1), 5 gives 2 (digit 9).
    for (const Caso& c : {Caso{0, "00000002"}, Caso{8, "00000080"}, Caso{1, "00000010"}, Caso{4, "00000041"},
                          Caso{5, "00000059"}, Caso{42, "00000421"}})
        EXPECT_EQ(b.NossoNumero(c.n), QString::fromLatin1(c.esperado)) << c.n;
    EXPECT_THROW(b.NossoNumero(10000000), Exception);
    EXPECT_THROW(TBoletoSicoob(QStringLiteral("30A9"), QStringLiteral("1")).NossoNumero(1), EConvertError);
}

TEST(BancoNumeros, DueDateFactorAtItsBaseAndPastTheRollover)
{
    struct Caso {
        QDate data;
        const char* fator;
    };
    for (const Caso& c :
         {Caso{QDate(2000, 7, 3), "1000"}, Caso{QDate(2000, 7, 4), "1001"}, Caso{QDate(2025, 2, 21), "9999"},
          Caso{QDate(2025, 2, 22), "1000"}, Caso{QDate(2025, 2, 23), "1001"}, Caso{QDate(2026, 1, 1), "1313"}})
        EXPECT_EQ(TBoletoSicoob::FatorVencimento(c.data), QString::fromLatin1(c.fator))
            << c.data.toString().toStdString();
    EXPECT_THROW(TBoletoSicoob::FatorVencimento(QDate(2000, 7, 2)), Exception);
}

TEST(BancoNumeros, BarcodeAndTypeableLineRebuiltIntoEachOther)
{
    const TBoletoSicoob b(QStringLiteral("3069"), QStringLiteral("123456"));
    const QString nosso = b.NossoNumero(41);
    const QString barras = b.CodigoBarras(QDate(2026, 4, 10), moeda("1234.56"), nosso);
    ASSERT_EQ(barras.size(), 44);
    EXPECT_EQ(barras.left(4), QStringLiteral("7569"));
    EXPECT_EQ(barras.mid(5, 4), TBoletoSicoob::FatorVencimento(QDate(2026, 4, 10)));
    EXPECT_EQ(barras.mid(9, 10), QStringLiteral("0000123456"));
    EXPECT_EQ(barras.mid(19), QStringLiteral("1306901") + QStringLiteral("0123456") + nosso + QStringLiteral("001"));
    EXPECT_EQ(barras[4], TBoletoSicoob::DigitoCodigoBarras(barras));
    // Below one real the fraction of a cent is dropped.
    EXPECT_EQ(b.CodigoBarras(QDate(2026, 4, 10), moeda("0.999"), nosso).mid(9, 10), QStringLiteral("0000000099"));

    const QString linha = TBoletoSicoob::LinhaDigitavel(barras);
    ASSERT_EQ(linha.size(), 47);
    EXPECT_EQ(TBoletoSicoob::CodigoBarrasDaLinha(linha), barras);
    EXPECT_EQ(linha.mid(32, 15), barras.mid(4, 15));
    // Any digit typed wrong is caught by a field digit or by the barcode's own.
    for (int i = 0; i < 47; ++i) {
        QString errada = linha;
        errada[i] = QLatin1Char(char('0' + (linha[i].unicode() - '0' + 1) % 10));
        EXPECT_THROW(TBoletoSicoob::CodigoBarrasDaLinha(errada), Exception) << i;
    }
    QString barrasErradas = barras;
    barrasErradas[4] = barras[4] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    EXPECT_EQ(erroDe([&] { TBoletoSicoob::LinhaDigitavel(barrasErradas); }),
              QStringLiteral("Codigo de barras inválido"));
}

TEST(BancoNumeros, FieldAndBarcodeCheckDigitsOfKnownValues)
{
    // Modulo 10 from the right with 2, 1, 2, ...: "01230067896" gives 3; a multiple of ten gives 0.
    EXPECT_EQ(TBoletoSicoob::DigitoCampo(QStringLiteral("01230067896")), QLatin1Char('3'));
    EXPECT_EQ(TBoletoSicoob::DigitoCampo(QStringLiteral("0000000000")), QLatin1Char('0'));
    // A remainder of 0 or 1 (11 - r above 9) gives 1.
    EXPECT_EQ(TBoletoSicoob::DigitoCodigoBarras(QString(44, QLatin1Char('0'))), QLatin1Char('1'));
}

TEST_F(BancoRemessa, CounterTextsAdvanceUnderTheTransactionAndBadOnesRaise)
{
    struct Caso {
        const char* valor;
        std::int64_t proximo;
    };
    for (const Caso& c : {Caso{"41", 42}, Caso{"", 1}, Caso{" 7 ", 8}, Caso{"0009", 10}}) {
        Exec(QStringLiteral("DELETE FROM Parametro WHERE Nome = 'Contador'"));
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('Contador', :V)"), {{"V", c.valor}});
        EXPECT_EQ(TBoletoSicoob::ProximoContador(C(), QStringLiteral("Contador")), c.proximo) << c.valor;
        EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'Contador'")),
                  QString::number(c.proximo));
    }
    Exec(QStringLiteral("UPDATE Parametro SET Valor = 'x1' WHERE Nome = 'Contador'"));
    EXPECT_THROW(TBoletoSicoob::ProximoContador(C(), QStringLiteral("Contador")), EConvertError);
    EXPECT_EQ(erroDe([&] { TBoletoSicoob::ProximoContador(C(), QStringLiteral("Ausente")); }),
              QStringLiteral("Parametro não configurado: Ausente"));
}

TEST(BancoConferencia, EachCheckStopsTheFileWithItsMessage)
{
    struct Caso {
        std::function<void(TTituloRemessa&)> muda;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[](TTituloRemessa& t) { t.TipoDocumento_Descricao = QStringLiteral("DINHEIRO"); },
         "Este título não possui o tipo de documento igual a boleto bancário!"},
        {[](TTituloRemessa& t) { t.Numero.clear(); }, "O título de código 7 não possui número!"},
        {[](TTituloRemessa& t) { t.Valor = Currency(); },
         "O valor do título deve ser maior que zero!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.DataLancamento = QDate(2026, 4, 11); },
         "Este título possui a data de vencimento menor que a data do lançamento!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_TipoDocto = QStringLiteral("03"); },
         "Não foi possível determinar o tipo de documento do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_NumDocto = QStringLiteral("55.666.777/0001-89"); },
         "O número do documento do pagador é inválido para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_RazaoSocial = QStringLiteral("  "); },
         "Não foi possível determinar a razão social do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_Logradouro.clear(); },
         "Não foi possível determinar o endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_Numero.clear(); },
         "Não foi possível determinar o número do endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_Bairro.clear(); },
         "Não foi possível determinar o bairro do endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_CEP.clear(); },
         "Não foi possível determinar o CEP do endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_Localidade.clear(); },
         "Não foi possível determinar a localidade do endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.Cliente_UF.clear(); },
         "Não foi possível determinar a UF do endereço do pagador para este título!\rTítulo número: 000123"},
        {[](TTituloRemessa& t) { t.EnviadoRemessa = true; }, "Título 000123 já enviado anteriormente em uma remessa!"},
        // The first failing check wins: the address before the sent mark.
        {[](TTituloRemessa& t) {
             t.EnviadoRemessa = true;
             t.Cliente_UF.clear();
         },
         "Não foi possível determinar a UF do endereço do pagador para este título!\rTítulo número: 000123"},
    };
    for (const Caso& c : casos) {
        TTituloRemessa t = tituloValido();
        c.muda(t);
        EXPECT_EQ(erroDe([&] { ConferirTitulosRemessa({tituloValido(), t}); }), QString::fromUtf8(c.mensagem));
    }
    // A sent title with a pending cancellation goes out again; a CPF of a person passes.
    TTituloRemessa cancelado = tituloValido();
    cancelado.EnviadoRemessa = cancelado.TemCancelamento = true;
    TTituloRemessa pessoa = tituloValido();
    pessoa.Cliente_TipoDocto = QStringLiteral("01");
    pessoa.Cliente_NumDocto = QStringLiteral("529.982.247-25");
    EXPECT_EQ(erroDe([&] { ConferirTitulosRemessa({cancelado, pessoa}); }), QString());
    EXPECT_EQ(erroDe([] { ConferirTitulosRemessa({}); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
}

// Every case folder: the files it must write, byte for byte, and what stays in the database (or
// the error, with nothing written nor marked).
class BancoRemessaCaso : public BancoRemessa, public ::testing::WithParamInterface<QString> {};

TEST_P(BancoRemessaCaso, WritesItsFilesByteForByte)
{
    const QString nome = GetParam();
    const QString golden = QStringLiteral("finance/contracts/tests/golden/banco/remessa/") + nome + QLatin1Char('/');
    const TCaso caso = lerCaso(QStringLiteral("remessa"), nome);
    const TPedidoRemessa pedido = Pedido(caso);
    const QString antes = Estado(pedido.Beneficiario.ChaveContador);
    const QString erro = erroDe([&] {
        const TResultadoRemessa r = GravarRemessa(C(), pedido);
        EXPECT_EQ(QString::number(r.Registros), caso.Valor(QStringLiteral("registros")));
        EXPECT_EQ(QFileInfo(r.Caminho).fileName(), Escritos().value(0));
    });
    EXPECT_EQ(erro, caso.Valor(QStringLiteral("erro")));
    const QStringList esperados = QDir(caso.Pasta).entryList({QStringLiteral("*.REM")}, QDir::Files, QDir::Name);
    EXPECT_EQ(Escritos(), esperados);
    // A file written that the case does not expect fails too, its bytes set aside.
    QStringList arquivos = esperados + Escritos();
    arquivos.removeDuplicates();
    for (const QString& arquivo : arquivos)
        ExpectGolden(lerBytes(m_saida.filePath(arquivo)), golden + arquivo);
    if (erro.isEmpty())
        ExpectGolden(Estado(pedido.Beneficiario.ChaveContador).toUtf8(), golden + QStringLiteral("banco.txt"));
    else
        EXPECT_EQ(Estado(pedido.Beneficiario.ChaveContador), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, BancoRemessaCaso, ::testing::ValuesIn(casos(QStringLiteral("remessa"))),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

// A database error after the lines were written to the file: the file never takes its name, the
// temporary one is gone, nothing is marked; a folder that is not there says so.
TEST_F(BancoRemessa, AFailureAfterTheFileIsWrittenLeavesNoFileAndNothingMarked)
{
    TCaso caso = lerCaso(QStringLiteral("remessa"), QStringLiteral("cnab400_primeiro_do_dia"));
    TPedidoRemessa pedido = Pedido(caso);
    const QString antes = Estado(QString());
    Exec(QStringLiteral(
        "CREATE OR REPLACE TRIGGER TRG_Teste_RemessaBancaria BEFORE INSERT ON RemessaBancaria FOR EACH ROW"
        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco do servidor cheio'"));
    const QString erro = erroDe([&] { GravarRemessa(C(), pedido); });
    Exec(QStringLiteral("DROP TRIGGER TRG_Teste_RemessaBancaria"));
    EXPECT_TRUE(erro.contains(QStringLiteral("disco do servidor cheio"))) << erro.toStdString();
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(Estado(QString()), antes);

    pedido.Pasta = m_saida.filePath(QStringLiteral("ausente"));
    EXPECT_EQ(erroDe([&] { GravarRemessa(C(), pedido); }),
              QStringLiteral("A pasta dos arquivos de remessa não foi encontrada:\r") + pedido.Pasta);
    EXPECT_EQ(Estado(QString()), antes);
}

// A disk that takes only part of the file (a full disk, an exhausted quota), in both layouts: the
// run is refused in words, no file stands under the remittance's name nor beside it, nothing is
// marked; the next run writes the case's file as if the first had never been.
class BancoRemessaDiscoCheio : public BancoRemessa,
                               public ::testing::WithParamInterface<std::tuple<const char*, qint64>> {};

TEST_P(BancoRemessaDiscoCheio, RefusesWithNothingWrittenNorMarked)
{
    const QString nome = QString::fromLatin1(std::get<0>(GetParam()));
    const TCaso caso = lerCaso(QStringLiteral("remessa"), nome);
    const TPedidoRemessa pedido = Pedido(caso);
    const QString antes = Estado(pedido.Beneficiario.ChaveContador);
    QString erro;
    {
        KyFileSizeLimit limite(std::get<1>(GetParam()));
        erro = erroDe([&] { GravarRemessa(C(), pedido); });
    }
    const QString esperado = QDir(caso.Pasta).entryList({QStringLiteral("*.REM")}, QDir::Files).value(0);
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do tamanho")
                                    .arg(QDir::toNativeSeparators(m_saida.filePath(esperado)))))
        << erro.toStdString();
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(Estado(pedido.Beneficiario.ChaveContador), antes);

    EXPECT_EQ(erroDe([&] { GravarRemessa(C(), pedido); }), QString());
    const QString golden = QStringLiteral("finance/contracts/tests/golden/banco/remessa/") + nome + QLatin1Char('/');
    ASSERT_EQ(Escritos(), QStringList{esperado});
    ExpectGolden(lerBytes(m_saida.filePath(esperado)), golden + esperado);
    ExpectGolden(Estado(pedido.Beneficiario.ChaveContador).toUtf8(), golden + QStringLiteral("banco.txt"));
}

INSTANTIATE_TEST_SUITE_P(Limites, BancoRemessaDiscoCheio,
                         ::testing::Combine(::testing::Values("cnab400_primeiro_do_dia", "cnab240_dois_titulos"),
                                            ::testing::ValuesIn(KyFileSizeLimits)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param)) + "_" + std::to_string(std::get<1>(i.param));
                         });

// The file stands under its name before the COMMIT. A connection lost in place of the COMMIT (the
// server rolled back) takes the file away again; a COMMIT whose answer was lost is read back and
// keeps it; one that cannot be read back either keeps the file and says plainly what is not known.
TEST_F(BancoRemessa, ACommitLostAfterTheFileTookItsNameLeavesFileAndRowsAgreeing)
{
    const TCaso caso = lerCaso(QStringLiteral("remessa"), QStringLiteral("cnab400_primeiro_do_dia"));
    TPedidoRemessa pedido = Pedido(caso);
    KyMysqlTestProxy proxy;
    SqlConnection c;
    c.setParams(proxy.params());
    c.Connect();
    const auto titulosEnviados = [&] {
        return Texto(QStringLiteral("SELECT CONCAT(SUM(EnviadoRemessa), '/', COUNT(*)) FROM ContaReceber"));
    };
    const auto arquivos = [&] {
        return Texto(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(ArquivoNome ORDER BY Id), '-') FROM RemessaBancaria"));
    };
    ASSERT_FALSE(pedido.Titulos.isEmpty());
    const QString titulos = QStringLiteral("0/%1").arg(pedido.Titulos.size());
    ASSERT_EQ(titulosEnviados(), titulos);

    proxy.PerderConexaoAntesDoProximoCommit();
    const QString perdida = erroDe([&] { GravarRemessa(c, pedido); });
    EXPECT_EQ(proxy.CommitsPerdidos(), 1);
    EXPECT_FALSE(perdida.isEmpty());
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(arquivos(), QStringLiteral("-"));
    EXPECT_EQ(titulosEnviados(), titulos);

    proxy.PerderRespostaDoProximoCommit();
    TResultadoRemessa r;
    EXPECT_EQ(erroDe([&] { r = GravarRemessa(c, pedido); }), QString());
    EXPECT_EQ(proxy.CommitsPerdidos(), 2);
    EXPECT_EQ(QDir(m_saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(r.Caminho).fileName()});
    EXPECT_EQ(arquivos(), QFileInfo(r.Caminho).fileName());
    EXPECT_EQ(titulosEnviados(), QStringLiteral("%1/%1").arg(pedido.Titulos.size()));

    const TTituloRemessa outro = Titulo(
        {QStringLiteral("R2"), QStringLiteral("2026-03-10"), QStringLiteral("2026-04-10"), QStringLiteral("10.00")});
    TTituloRemessa t = pedido.Titulos.first();
    t.Numero = outro.Numero;
    t.Id = outro.Id;
    pedido.Titulos = {t};
    proxy.PerderRespostaDoProximoCommitESairDoAr();
    const QString duvida = erroDe([&] { GravarRemessa(c, pedido); });
    const QStringList escritos = QDir(m_saida.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(escritos.size(), 2);
    EXPECT_TRUE(duvida.startsWith(
        QStringLiteral("O arquivo %1 foi gravado, mas não foi possível confirmar se a remessa foi registrada no banco"
                       " de dados (")
            .arg(QDir::toNativeSeparators(m_saida.filePath(escritos.last())))))
        << duvida.toStdString();
    EXPECT_EQ(arquivos(), QFileInfo(r.Caminho).fileName() + QLatin1Char(',') + escritos.last());
}

// Two workstations write a file of the same beneficiary at once, over and over: never the same
// sequence number nor the same name, and a title never in two files.
TEST_F(BancoRemessa, TwoWorkstationsNeverWriteTheSameFileNumber)
{
    const TCaso caso = lerCaso(QStringLiteral("remessa"), QStringLiteral("cnab400_primeiro_do_dia"));
    const TPedidoRemessa modelo = Pedido(caso);
    constexpr int Rodadas = 6;
    QList<TTituloRemessa> titulos[2];
    ASSERT_FALSE(modelo.Titulos.isEmpty());
    for (int r = 0; r < Rodadas; ++r)
        for (int e = 0; e < 2; ++e) {
            TTituloRemessa t = modelo.Titulos.first();
            t.Numero = QStringLiteral("R%1E%2").arg(r).arg(e);
            QStringList c{t.Numero, QStringLiteral("2026-03-10"), QStringLiteral("2026-04-10"),
                          QStringLiteral("10.00")};
            TTituloRemessa novo = Titulo(c);
            t.Id = novo.Id;
            titulos[e] << t;
        }
    QTemporaryDir pastas[2];
    std::barrier largada(2);
    QStringList erros[2];
    auto estacao = [&](int e) {
        auto c = KyTestDb::instance().connect();
        for (int r = 0; r < Rodadas; ++r) {
            TPedidoRemessa p = modelo;
            p.Titulos = {titulos[e][r]};
            p.Pasta = pastas[e].path();
            p.Agora = modelo.Agora.addSecs(r);
            largada.arrive_and_wait();
            const QString erro = erroDe([&] { GravarRemessa(*c, p); });
            if (!erro.isEmpty())
                erros[e] << erro;
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(erros[0] + erros[1], QStringList());
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT NumSequencial), ' ',"
                                   " COUNT(DISTINCT ArquivoNome), ' ', MAX(NumSequencial)) FROM RemessaBancaria")),
              QStringLiteral("12 12 12 12"));
    EXPECT_EQ(QDir(pastas[0].path()).entryList(QDir::Files).size()
                  + QDir(pastas[1].path()).entryList(QDir::Files).size(),
              12);
}

} // namespace
} // namespace financeiro
