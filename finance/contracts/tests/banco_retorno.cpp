// The return files of the case folders: each detail beside its title with its message, the
// settlement in our database and in the finance system's stand-in (its calls recorded), and the
// same file imported again settling nothing; records cut or lengthened refused by their line, and
// the finance system's refusal logged when the connection went after the settlement's commit.

#include "banco_apoio.h"

#include "RetornoCnab400.h"

#include "Exception.h"
#include "KyCodePage.h"
#include "KyMysqlTestProxy.h"

#include <QScopeGuard>

namespace financeiro {
namespace {

// Shared setup for the return-file tests. A test fills the database through Preparar, reads the
// file's lines through Carregar, and turns structures and tables into plain text with Lista,
// Importacao and Banco, so that one text comparison covers the whole result.
class BancoRetorno : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the contract comes last because Titulo puts its id in
        // every title. One test calls this again by hand after resetting the database.
        FinanceiroTeste::SetUp();
        Cadastros();
        m_contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
    }

    // The case's titles, their differences and the finance system's answers; its bank and lines.
    void Preparar(const TCaso& caso, TBancoRetorno& banco, QStringList& linhas)
    {
        // Titles go in before the differences, which name them by ContaReceber_Id.
        for (const QStringList& t : caso.Todos(QStringLiteral("titulo")))
            Titulo(t);
        for (const QStringList& d : caso.Todos(QStringLiteral("diferenca")))
            Exec(QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor, Tipo)"
                                " VALUES (:Id, :Valor, 'Acréscimo')"),
                 {{"Id", d.value(0).toInt()}, {"Valor", d.value(1)}});
        // Each line plants the message proc_baixanoqbx answers for one SeuNumero. Both values go
        // through a single arg call, so a percent sign in the first is not taken as a placeholder.
        for (const QStringList& f : caso.Todos(QStringLiteral("financeiro")))
            ExecFinanceiro(
                QStringLiteral(
                    "INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES ('proc_baixanoqbx', '%1', '%2')")
                    .arg(f.value(0), f.value(1)));
        // Only 237 selects Bradesco and any other value falls to Credisis, so a case for a third
        // bank needs its own branch here.
        banco = caso.Valor(QStringLiteral("banco")) == QLatin1String("237") ? TBancoRetorno::Bradesco
                                                                            : TBancoRetorno::Credisis;
        // Windows-1252 holds one byte per character, so a record of 400 bytes becomes 400
        // characters and its length can be checked after decoding. A line break at the end of the
        // file leaves an empty last element.
        linhas = Win1252ToString(lerBytes(caso.Pasta + QStringLiteral("/RETORNO.RET"))).split(QStringLiteral("\r\n"));
    }

    // Turns a refusal into its message, an empty string meaning the file was read. The structure
    // is filled by reference, so the details read before a refusal stay available to the caller.
    // Exceptions of other types pass through.
    static QString Carregar(TBancoRetorno banco, const QStringList& linhas, TArquivoRetorno& a)
    {
        try {
            LerRetorno(C(), banco, linhas, a);
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }

    // Id, number, launch and due dates, value, active, receipt and cash dates, nosso número.
    void Titulo(const QStringList& c)
    {
        // An empty field in the case becomes NULL rather than an empty date, which is how a case
        // describes a title not yet received.
        const auto data = [](const QString& d) { return d.isEmpty() ? Variant::null() : Variant(d); };
        Exec(QStringLiteral(
                 "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                 " DataRecebimento, DataCaixa, NossoNumero, Pessoa_Id_Cliente, TipoDocumento_Id,"
                 " Seccionamento_Id_Responsavel, Contrato_Id)"
                 " VALUES (:Id, :Numero, :Lanc, :Venc, :Valor, :Ativo, :Rec, :Caixa, :Nosso, 20, 3, 1, :Contrato)"),
             {{"Id", c.value(0).toInt()},
              {"Numero", c.value(1)},
              {"Lanc", c.value(2)},
              {"Venc", c.value(3)},
              {"Valor", c.value(4)},
              {"Ativo", c.value(5).toInt()},
              {"Rec", data(c.value(6))},
              {"Caixa", data(c.value(7))},
              {"Nosso", data(c.value(8))},
              {"Contrato", m_contrato}});
    }

    // One title as a single line with bars between the fields. The golden files depend on this
    // order and format: an invalid date prints as a dash, money has two decimals, and a title
    // without BaixouQBX ends in a bare bar.
    static QString Linha(const TTituloRetorno& t)
    {
        const auto d = [](const QDate& x) { return x.isValid() ? x.toString(Qt::ISODate) : QStringLiteral("-"); };
        return QStringList{t.Numero.trimmed(),
                           t.ContaReceber_Numero,
                           QString::number(t.ContaReceber_Id),
                           t.Empresa_Codigo,
                           t.NossoNumero.trimmed(),
                           t.TipoLancamento,
                           d(t.DataOcorrencia),
                           d(t.DataVencto),
                           d(t.DataCredito),
                           t.ValorTitulo.toFixed(2),
                           t.ValorPago.toFixed(2),
                           t.JurosMora.toFixed(2),
                           t.DespesasCobranca.toFixed(2),
                           t.ValorLancamento.toFixed(2),
                           t.Mensagem,
                           t.BaixouQBX ? QStringLiteral("baixado") : QString()}
            .join(QLatin1Char('|'));
    }

    // Header, trailer and titles, one per line in the order read. The trailer line appears only
    // when Lido is set, so a file without one differs visibly from a trailer of zeros. An invalid
    // header date prints as nothing, not as the dash used for titles.
    static QString Lista(const TArquivoRetorno& a)
    {
        const THeaderRetorno& h = a.Header;
        QStringList r{QStringLiteral("header: ")
                      + QStringList{h.Tipo, h.Servico.trimmed(), QString::number(h.NumEmpresa), h.NomeEmpresa.trimmed(),
                                    h.NumBanco, h.NomeBanco.trimmed(), h.DataArquivo.toString(Qt::ISODate),
                                    QString::number(h.Densidade), QString::number(h.NumAviso),
                                    h.DataCredito.toString(Qt::ISODate)}
                            .join(QLatin1Char('|'))};
        if (a.Trailer.Lido)
            r << QStringLiteral("trailer: %1|%2|%3|%4")
                     .arg(a.Trailer.QtdCobranca)
                     .arg(a.Trailer.TotalCobranca.toFixed(2))
                     .arg(a.Trailer.QtdLiquidados)
                     .arg(a.Trailer.TotalLiquidados.toFixed(2));
        for (const TTituloRetorno& t : a.Titulos)
            r << Linha(t);
        return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // The failures line is written even when there are none, so the golden text states their
    // absence.
    static QString Importacao(const TResultadoRetorno& r)
    {
        QStringList falhas;
        for (const TFalhaFinanceiro& f : r.Falhas)
            falhas << f.Titulo + QStringLiteral(": ") + f.Mensagem;
        return QStringLiteral("processados: %1\nfalhas: %2\n")
            .arg(r.Processados)
            .arg(falhas.join(QStringLiteral("; ")));
    }

    static QString Banco()
    {
        // CONCAT_WS skips NULL arguments, which would shift the columns, so each nullable one gets
        // a dash. The bars between rows become line breaks; for that reason the bars inside
        // Parametros are first changed to spaces. The kyforms prefix is needed because the member
        // Lista hides the function of that name.
        return QStringLiteral("títulos:\n")
               + kyforms::Lista(
                     QStringLiteral(
                         "SELECT CONCAT_WS(' ', Numero, IFNULL(DataRecebimento, '-'), IFNULL(DataCaixa, '-'),"
                         " IFNULL(NossoNumero, '-'), IFNULL(ContaRecebimento_Id IS NOT NULL, 0))"
                         " FROM ContaReceber ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QStringLiteral("\nfinanceiro:\n")
               + ListaFinanceiro(QStringLiteral("SELECT CONCAT_WS(' ', Rotina, REPLACE(Parametros, '|', ' '), Resposta)"
                                                " FROM Chamada ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QStringLiteral("\nlog:\n")
               + kyforms::Lista(
                     QStringLiteral("SELECT CONCAT_WS(' ', Sistema, Operacao, Texto, Mensagem) FROM LogSistema"
                                    " ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QLatin1Char('\n');
    }

    // Id of the contract created in SetUp, written to each title inserted.
    int m_contrato = 0;
};

// Kept apart from BancoRetorno because GoogleTest does not let a parameterized fixture serve the
// plain TEST_F tests below. The parameter is the name of a case folder.
class BancoRetornoCaso : public BancoRetorno, public ::testing::WithParamInterface<QString> {};

TEST_P(BancoRetornoCaso, ListsSettlesAndSettlesNothingTheSecondTime)
{
    const QString nome = GetParam();
    const TCaso caso = lerCaso(QStringLiteral("retorno"), nome);
    TBancoRetorno banco{};
    QStringList linhas;
    Preparar(caso, banco, linhas);
    const auto carregar = [&](TArquivoRetorno& a) { return Carregar(banco, linhas, a); };
    TArquivoRetorno arquivo;
    const QString erro = carregar(arquivo);
    // The case writes the carriage return as a backslash and an r, while the refusal carries the
    // real character, so the text is converted before comparing.
    EXPECT_EQ(erro, caso.Valor(QStringLiteral("erro")).replace(QStringLiteral("\\r"), QStringLiteral("\r")));
    // Listed even after a refusal, so the golden file also fixes which details were kept.
    QString saida = QStringLiteral("lista:\n") + Lista(arquivo);
    if (caso.Valor(QStringLiteral("importar")) == QLatin1String("sim")) {
        saida += Importacao(ImportarRetorno(Dm(), banco, arquivo, QStringLiteral("ZZ OPERADOR")));
        // The same structure is listed again after the import, so whatever the import changed in
        // the titles shows beside the state of the tables.
        saida += QStringLiteral("depois:\n") + Lista(arquivo) + Banco();
        // A fresh structure is read from the same lines against the tables the first import left.
        // Nothing is cleared between the two, so a repeated settlement would show as an extra call
        // in the second Banco text.
        TArquivoRetorno denovo;
        EXPECT_EQ(carregar(denovo), QString());
        saida += QStringLiteral("segunda vez:\n") + Lista(denovo);
        saida += Importacao(ImportarRetorno(Dm(), banco, denovo, QStringLiteral("ZZ OPERADOR"))) + Banco();
    }
    ExpectGolden(saida.toUtf8(), QStringLiteral("finance/contracts/tests/golden/banco/retorno/") + nome
                                     + QStringLiteral("/esperado.txt"));
}

// Each record the import reads (header, detail, bank 237's trailer) cut at every length or one
// character long is refused with its length and line, the details before it kept; a record the
// import ignores is not measured.
TEST_F(BancoRetorno, RegistrosDeOutroTamanhoRecusadosPelaLinha)
{
    for (const char* nome : {"bradesco_regras", "credisis_regras"}) {
        SCOPED_TRACE(nome);
        TBancoRetorno banco{};
        QStringList linhas;
        Preparar(lerCaso(QStringLiteral("retorno"), QString::fromLatin1(nome)), banco, linhas);
        // Ends on the last detail and the last trailer. Taking the last detail lets the test see
        // that those before it survive the refusal.
        qsizetype detalhe = -1, trailer = -1;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (linhas[i].startsWith(QLatin1Char('1')))
                detalhe = i;
            else if (linhas[i].startsWith(QLatin1Char('9')))
                trailer = i;
        }
        // Stops before an index of -1 can be used and confirms the layout the test relies on:
        // something before the detail, and the trailer after it.
        ASSERT_GT(detalhe, 0);
        ASSERT_GT(trailer, detalhe);
        // Counts the details strictly before a record: with details at indexes 1 to 3, index 0
        // gives 0, index 3 gives 2 and a trailer at index 4 gives 3.
        const auto detalhesAntes = [&](qsizetype i) {
            return std::count_if(linhas.begin(), linhas.begin() + i,
                                 [](const QString& l) { return l.startsWith(QLatin1Char('1')); });
        };
        std::vector<qsizetype> lidos{0, detalhe};
        if (banco == TBancoRetorno::Bradesco)
            lidos.push_back(trailer);
        // Lengths 1 to 401 without 400 make 400 attempts per record, 1200 for Bradesco and 800 for
        // Credisis. They are counted, so a break shows as one failure with its first example.
        // Starting at 1 keeps the character that gives the record type.
        int tentativas = 0, recusas = 0;
        QString primeiraFalha;
        for (const qsizetype i : lidos) {
            for (int n = 1; n <= 401; ++n) {
                if (n == 400)
                    continue;
                QStringList outras = linhas;
                outras[i] = n < 400 ? linhas[i].left(n) : linhas[i] + QLatin1Char(' ');
                TArquivoRetorno a;
                const QString erro = Carregar(banco, outras, a);
                const QString esperado =
                    QStringLiteral("Registro com %1 caracteres; cada registro do arquivo de retorno tem 400.\r"
                                   "Linha %2 do arquivo.")
                        .arg(n)
                        .arg(i + 1);
                ++tentativas;
                if (erro == esperado && a.Titulos.size() == detalhesAntes(i))
                    ++recusas;
                else if (primeiraFalha.isEmpty())
                    primeiraFalha = QStringLiteral("linha %1 com %2: %3").arg(i + 1).arg(n).arg(erro);
            }
        }
        EXPECT_EQ(recusas, tentativas) << primeiraFalha.toStdString();
        // The trailer Credisis ignores is cut to 50 characters and the file must still be read
        // without a refusal.
        if (banco == TBancoRetorno::Credisis) {
            QStringList outras = linhas;
            outras[trailer] = linhas[trailer].left(50);
            TArquivoRetorno a;
            EXPECT_EQ(Carregar(banco, outras, a), QString());
        }
    }
}

// The connection lost right after the settlement's commit: the finance system's refusal is logged
// on the connection opened again; when it cannot be opened, the refusal says it was not logged and
// the text log beside the program keeps its message.
TEST_F(BancoRetorno, RecusaDoFinanceiroRegistradaComAConexaoPerdidaDepoisDoCommit)
{
    KyMysqlTestProxy relay;
    SqlConnection& c = C();
    const SqlConnectionParams servidor = c.params();
    SqlConnectionParams porRelay = relay.params();
    porRelay.characterSet = servidor.characterSet;
    // Runs even when an ASSERT leaves the test early, so the tests that follow get the direct
    // connection back. Declared after the relay, it is destroyed first and moves the connection
    // away while the relay still exists.
    const auto voltar = qScopeGuard([&] {
        c.setParams(servidor);
        c.Reconnect();
        QFile::remove(TDM::ArquivoLog());
    });
    for (const bool reabre : {true, false}) {
        SCOPED_TRACE(reabre ? "reaberta" : "sem servidor");
        // The first round leaves title 000103 settled, so the second starts from a reset database
        // with the base records inserted again.
        if (!reabre) {
            c.setParams(servidor);
            c.Reconnect();
            KyTestDb::instance().reset();
            SetUp();
        }
        // Removed in each round, so that the text read below can only come from this one.
        QFile::remove(TDM::ArquivoLog());
        TBancoRetorno banco{};
        QStringList linhas;
        Preparar(lerCaso(QStringLiteral("retorno"), QStringLiteral("bradesco_regras")), banco, linhas);
        TArquivoRetorno arquivo;
        ASSERT_EQ(Carregar(banco, linhas, arquivo), QString());
        // Only from here does traffic pass through the relay; the case was prepared and the file
        // read over the direct connection.
        c.setParams(porRelay);
        c.Reconnect();
        if (!reabre) {
            // The live connection goes through the relay; opening it again finds no server.
            SqlConnectionParams fechado = porRelay;
            fechado.port = 1;
            c.setParams(fechado);
        }
        // The count is taken before the loss is armed, and the import follows at once because the
        // next commit through the relay uses it up. One more loss afterwards proves the connection
        // did drop during the import.
        const int perdidas = relay.ConexoesPerdidasDepoisDoCommit();
        relay.PerderConexaoDepoisDoProximoCommit();
        const TResultadoRetorno r = ImportarRetorno(Dm(), banco, arquivo, QStringLiteral("ZZ OPERADOR"));
        EXPECT_EQ(relay.ConexoesPerdidasDepoisDoCommit(), perdidas + 1);
        // An ASSERT, since the checks below index the first failure.
        ASSERT_EQ(r.Falhas.size(), 1u);
        EXPECT_EQ(r.Falhas[0].Titulo + QStringLiteral(": ") + r.Falhas[0].Mensagem,
                  QStringLiteral("000103: Título bloqueado"));
        // True only in the round where the connection could be opened again and the refusal
        // reached LogSistema.
        EXPECT_EQ(r.Falhas[0].Registrada, reabre);
        // Back to the server itself, so the tables can be read in both rounds.
        c.setParams(servidor);
        c.Reconnect();
        EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT_WS(' ', Sistema, Operacao, Mensagem) FROM LogSistema")),
                  reabre ? QStringLiteral("Vizo proc_baixanoqbx Título bloqueado") : QString());
        QFile log(TDM::ArquivoLog());
        const QString texto = log.open(QIODevice::ReadOnly) ? Win1252ToString(log.readAll()) : QString();
        // A missing file reads as empty text, which is what the reopened round expects. In the
        // other round the entry must name the title and end with the finance system's message.
        EXPECT_EQ(texto.contains(QStringLiteral("\"000103\""))
                      && texto.endsWith(QStringLiteral(" - Título bloqueado\r\n")),
                  !reabre)
            << texto.toStdString();
        // The settlement stands in both cases.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE DataRecebimento IS NOT NULL"
                                        " AND Numero = '000103'")),
                  1);
    }
}

// Folder names become test names, so they must be unique and use only ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, BancoRetornoCaso, ::testing::ValuesIn(casos(QStringLiteral("retorno"))),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace
} // namespace financeiro
