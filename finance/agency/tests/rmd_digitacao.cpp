// Typed RMDs: the entry rules of a range ("+49" after 501, the situation's letters), the screen
// offscreen (company and agency typed, a range saved with its rules, an inverted one refused, a
// ticket found, the history, the delete with its ranges), the import run from its menu with its
// remembered options, and the stored reports 69 and 110 with the parameters they are given, their
// demo layouts run over those parameters.

#include "DigitacaoRmd.h"
#include "uRmdDlg.h"
#include "uRmdTmp.h"

#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "RsDados.h"
#include "uConfigLocal.h"
#include "uRSClientZeos.h"
#include "rmd_apoio.h"

#include <QFile>
#include <QTemporaryDir>

namespace rmdDigitacao {

using rmdApoio::C;
using rmdApoio::Contar;
using rmdApoio::ErroDe;
using rmdApoio::Exec;
using rmdApoio::Lista;
using rmdApoio::Texto;

// Checks typed RMDs at three levels: entry functions called on plain values, the screen driven
// through its datasets and menu handler, and stored report SQL run with the parameters a client
// object carries. Everything past the plain functions uses one fixture, which empties the test
// database and seeds a company and two agencies before each case, so a case inserts only its own
// rows. Results are mostly read back as joined text, rows separated by a bar or comma, so row
// order is part of what is compared. The screen case is one chain: the record is posted before its
// ranges, and the ranges exist before the search and the delete.
TEST(RmdTmpRegras, FinalESituacaoDigitados)
{
    // A leading plus makes the text an offset from the first number, with blanks dropped even
    // between digits: " + 1 0 " after 7 is 7 + 10 = 17. Without the plus the text comes back as
    // typed, so "0" stays "0" here; turning it into the first number happens later, when the range
    // is posted.
    struct {
        const char* texto;
        qint64 inicial;
        const char* final_;
    } finais[] = {
        {"+49", 501, "550"}, {"+9", 1000, "1009"}, {" + 1 0 ", 7, "17"}, {"1200", 1000, "1200"}, {"0", 501, "0"}};
    for (const auto& c : finais)
        EXPECT_EQ(FinalRmdTmp(QLatin1String(c.texto), c.inicial), QLatin1String(c.final_)) << c.texto;
    // Letter, digit and whole word are accepted, ignoring case and outer blanks. Empty text stays
    // empty instead of raising, so an unfilled situation is not an error at this level.
    struct {
        const char* texto;
        const char* valor;
    } situacoes[] = {{"n", "Normal"},
                     {"1", "Normal"},
                     {" NORMAL ", "Normal"},
                     {"c", "Cancelado"},
                     {"0", "Cancelado"},
                     {"cancelado", "Cancelado"},
                     {"", ""}};
    for (const auto& c : situacoes)
        EXPECT_EQ(SituacaoRmdTmp(QLatin1String(c.texto), QStringLiteral("Situação")), QLatin1String(c.valor))
            << c.texto;
    // The second argument is the field's label; it shows up only in the message of a refused
    // value.
    EXPECT_EQ(ErroDe([] { SituacaoRmdTmp(QStringLiteral("X"), QStringLiteral("Situação")); }),
              QStringLiteral("Valor inválido no campo 'Situação'"));
}

// Fixture for the cases that need the database. The agencies sit in different states, 0001 in ZZ
// and 0002 in ZY, which lets a report filter by state tell them apart.
class RmdTmp : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        // The same fixed ids are inserted for every case, so rows of the previous case have to be
        // gone before the inserts below.
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        // The remembered options go to a file in this case's own temporary directory. The import
        // case relies on it: its dialog must open with no line type chosen.
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                            " (91, 'Juridica', 'VIACAO ZZ LTDA', 'ZZ', 1)"));
        Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"));
        Exec(QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (91, 'ZZ', 'ZZ')"));
        Exec(QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (91, 91, 1)"));
        // An agency has no state of its own; it is reached through Seccionamento, Localidade and
        // UF, so these rows go in from the outermost table inwards.
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (91, 'ZZ', 'ZZ', 91, 91),"
                            " (92, 'ZY', 'ZY', 91, 91)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91), (92, 'VILA B', 92)"));
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                            " (91, '0001', 'AGENCIA A', 91), (92, '0002', 'AGENCIA B', 92)"));
    }
    void TearDown() override
    {
        kyforms::LiberarForms();
        // This runs before the fixture's members are destroyed, so the configuration stops
        // pointing at the temporary directory while it still exists.
        SetConfigLocalFileName(QString());
    }
    static void Digitado(int Id, const char* Dia, const char* Tipo, int Agencia, const char* Valor)
    {
        // Writes the row directly, without the screen's rules. The id doubles as the number and
        // the value as the base, which lets the expected report lines be read straight from the
        // arguments.
        Exec(QStringLiteral("INSERT INTO RMDTmp (Id, Numero, DataEmissao, ValorContabil, BaseCalculo, Aliquota,"
                            " Pessoa_Id_Empresa, Seccionamento_Id, TipoLinha) VALUES (:Id, :Id, :Dia, :V, :V, 12, 91,"
                            " :Ag, :T)"),
             {{"Id", Id},
              {"Dia", QLatin1String(Dia)},
              {"V", QLatin1String(Valor)},
              {"Ag", Agencia},
              {"T", QLatin1String(Tipo)}});
    }
    // The statements of one stored report in the demo's report file, run as the demo runs them.
    static void LayoutDaDemo(int Numero)
    {
        QFile arquivo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
        // A failing ASSERT leaves only this helper, not the test that called it, and compiles only
        // because the helper returns void.
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QString sql = QString::fromUtf8(arquivo.readAll());
        const qsizetype inicio = sql.indexOf(
            QStringLiteral("SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = %1);").arg(Numero));
        ASSERT_GE(inicio, 0);
        // The search starts at the report's own first statement, so a separator above it is not
        // taken for the end. The last layout in the file has no separator after it and runs to the
        // end of the text.
        qsizetype fim = sql.indexOf(QStringLiteral("-- ----"), inicio);
        if (fim < 0)
            fim = sql.size();
        QStringList comandos;
        // Cuts only where a semicolon ends a line, so one in the middle of a line stays inside its
        // statement. Blank pieces, such as the tail after the last statement, are dropped.
        for (const QString& c : sql.mid(inicio, fim - inicio).split(QStringLiteral(";\n")))
            if (!c.trimmed().isEmpty())
                comandos << c;
        KyTestDb::instance().exec(comandos);
    }
    // The rows of the stored report over the client's parameters, one line each.
    static QString Linhas(TRSClientZeos& rs, const QStringList& Campos)
    {
        // The SQL is looked up by the number the client carries and run with that client's
        // parameters, so a wrong number or a parameter the layout does not expect shows up in the
        // rows.
        const QString sql =
            Texto(QStringLiteral("SELECT `SQL` FROM GeraLst WHERE Numero = :N"), {{"N", rs.Relatorio()}});
        auto q = RsAbrirConsulta(C(), sql, rs.Params(), false);
        QStringList linhas;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList v;
            for (const QString& c : Campos)
                v << q->FieldByName(c).AsString();
            linhas << v.join(QLatin1Char('|'));
        }
        return linhas.join(QLatin1Char(','));
    }

    QTemporaryDir pasta;
};

TEST_F(RmdTmp, DigitacaoDaTela)
{
    TFRmdTmp* f = ExibirRmdTmp();
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    // The short code is enough: "1" finds company 00001, and the name is filled in from it.
    m.FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("1"));
    EXPECT_EQ(m.FieldByName(QStringLiteral("Empresa_Nome")).AsString(), QStringLiteral("ZZ"));
    // An unknown code raises at once, but the record stays in entry and the next code typed is
    // accepted.
    EXPECT_EQ(kyforms::Erro([&] { m.FieldByName(QStringLiteral("Agencia_Codigo")).setText(QStringLiteral("9999")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 9999"));
    m.FieldByName(QStringLiteral("Agencia_Codigo")).setText(QStringLiteral("0002"));
    EXPECT_EQ(m.FieldByName(QStringLiteral("Agencia_Nome")).AsString(), QStringLiteral("AGENCIA B"));
    m.FieldByName(QStringLiteral("Numero")).setText(QStringLiteral("A-1"));
    m.FieldByName(QStringLiteral("DataEmissao")).setAsDateTime(TDateTime::fromDate(2030, 5, 2));
    m.FieldByName(QStringLiteral("TipoLinha")).setText(QStringLiteral("Estadual"));
    m.FieldByName(QStringLiteral("ValorContabil")).setText(QStringLiteral("100"));
    m.FieldByName(QStringLiteral("BaseCalculo")).setText(QStringLiteral("33,33"));
    m.FieldByName(QStringLiteral("Aliquota")).setText(QStringLiteral("12"));
    m.Post();
    // The tax comes from the base, not from the book value: 33.33 * 12 / 100 = 3.9996, shown as
    // 4.00, where the book value of 100 would give 12.00. The base was typed with a decimal comma.
    EXPECT_EQ(m.FieldByName(QStringLiteral("ICMS")).AsCurrency().toFixed(2), QStringLiteral("4.00"));
    const int id = m.FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id_Empresa, Seccionamento_Id, TipoLinha)"
                                   " FROM RMDTmp WHERE Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("91|92|Estadual"));

    // Ranges: "+49" after 501, the next one starting from the same model and series, a last
    // number of 0 becoming the first, and an inverted range refused in edit.
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagItem));
    TKyZDataSet& it = *f->dsItem;
    it.Append();
    it.FieldByName(QStringLiteral("Modelo")).setText(QStringLiteral("bpr"));
    it.FieldByName(QStringLiteral("Serie")).setText(QStringLiteral("a"));
    it.FieldByName(QStringLiteral("Inicial")).setText(QStringLiteral("501"));
    it.FieldByName(QStringLiteral("Final")).setText(QStringLiteral("+49"));
    it.Post();
    // Both ends count: 550 - 501 + 1 = 50.
    EXPECT_EQ(it.FieldByName(QStringLiteral("Quantidade")).AsInteger(), 50);
    it.Append();
    EXPECT_EQ(it.FieldByName(QStringLiteral("Modelo")).AsString(), QStringLiteral("BPR"));
    EXPECT_EQ(it.FieldByName(QStringLiteral("Serie")).AsString(), QStringLiteral("A"));
    // 520 lies inside the range just saved, 501 to 550. Overlapping ranges are accepted, and the
    // search further down depends on this one.
    it.FieldByName(QStringLiteral("Inicial")).setText(QStringLiteral("520"));
    it.FieldByName(QStringLiteral("Final")).setText(QStringLiteral("0"));
    it.FieldByName(QStringLiteral("Situacao")).setText(QStringLiteral("c"));
    it.Post();
    it.Append();
    it.FieldByName(QStringLiteral("Inicial")).setText(QStringLiteral("700"));
    it.FieldByName(QStringLiteral("Final")).setText(QStringLiteral("699"));
    EXPECT_EQ(kyforms::Erro([&] { it.Post(); }), QStringLiteral("Intervalo inválido."));
    // The refused post leaves the record in edit, so it must be cancelled; the list below then
    // shows just the two saved ranges.
    EXPECT_TRUE(it.IsEditing());
    it.Cancel();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(':', Modelo, Serie, Inicial, Final, Situacao) FROM RMDTmpItem"
                                   " WHERE RMDTmp_Id = :Id ORDER BY Id"),
                    {{"Id", id}}),
              QStringLiteral("BPR:A:501:550:Normal|BPR:A:520:520:Cancelado"));

    // "Localizar passagem": the first range holding 520; a number in none is told and the
    // current range stays.
    kyforms::Mensagens caixas;
    it.First();
    // The handler is set before the call because the modal dialog holds the caller until it
    // closes. It types the number, confirms, and closes the dialog if it is still open, so the
    // test cannot hang there. The result is the first number of the range left current.
    const auto localizar = [&](const char* numero) {
        whenModal([numero](QWidget* w) {
            if (auto* e = w->findChild<QLineEdit*>())
                e->setText(QLatin1String(numero));
            if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("BtnOk")))
                ok->click();
            kyforms::Processar();
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
        f->LocalizarPassagem();
        return it.FieldByName(QStringLiteral("Inicial")).AsInteger();
    };
    // Starting from the last range, 520 to 520, makes the answer meaningful: that range holds 520
    // too, yet the search must go back to 501 to 550.
    it.Last();
    EXPECT_EQ(localizar("520"), 501);
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_EQ(localizar("9999"), 501);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("O bilhete de passagem informado não existe no arquivo!")});

    // The typed RMD's own audit rows, with the user; then its delete takes its ranges.
    auto h = HistoricoRmdTmp(C(), id);
    EXPECT_GT(h->RecordCount(), 0);
    EXPECT_FALSE(h->FieldByName(QStringLiteral("Campo")).AsString().isEmpty());
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagMestre));
    m.Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDTmp")), 0);
    // The test deletes only the RMD, so an empty range table shows that the ranges went with it.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDTmpItem")), 0);
}

TEST_F(RmdTmp, ImportarPeloMenu)
{
    Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                        " TipoPassagem) VALUES (5, 91, 91, '300502', '2030-05-02', 1),"
                        " (6, 91, 92, '300502', '2030-05-02', 1)"));
    // Generated numbers are zero-padded text, while typed ranges hold plain numbers: '0000000001'
    // to '0000000005' must arrive as 1 to 5.
    Exec(QStringLiteral("INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal)"
                        " VALUES (51, 5, 1, '13', 'A', '0000000001', '0000000005'),"
                        " (61, 6, 2, '13', 'B', '0000000100', '0000000101')"));
    Exec(QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero) VALUES (61, '0000000101')"));
    TFRmdTmp* f = ExibirRmdTmp();
    kyforms::Mensagens caixas;
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFImportaRmdDlg*>(w);
        // Inside the lambda a failed ASSERT returns from the lambda alone, which is enough to keep
        // the null pointer from being used below.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->rgpTipoLinha->ItemIndex(), -1);
        d->edtEmpresa_Codigo->setText(QStringLiteral("1"));
        // Index 3 is the choice of all line types, as the flag read back at the end of the case
        // confirms. The dates stay as the dialog opened them.
        d->rgpTipoLinha->setItemIndex(3);
        d->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        closeIfOpen(*d);
    });
    f->mniImportarRmdClick();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('|')).toStdString();
    // Both agencies' ranges in one state typed RMD numbered after the first RMD, shown in the list.
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    // The number is the id of the first RMD, 5, not its Numero, 300502.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Numero")).AsString(), QStringLiteral("5"));
    // The asterisk marks the range that came from the municipal item, line type 1. The cancelled
    // 101 gets a range of its own and also stays inside the normal one, 100 to 101.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(':', Modelo, Serie, Inicial, Final, Situacao) FROM RMDTmpItem"
                                   " ORDER BY Id")),
              QStringLiteral("13*:A:1:5:Normal|13:B:100:101:Normal|13:B:101:101:Cancelado"));
    TConfigLocal& c = GetConfigLocal();
    // The full code is remembered, although only "1" was typed.
    EXPECT_EQ(c.ReadString(QStringLiteral("ImportarRmdEmpresa")), QStringLiteral("00001"));
    EXPECT_TRUE(c.ReadBool(QStringLiteral("ImportarRmdTodos")));
    EXPECT_FALSE(c.ReadBool(QStringLiteral("ImportarRmdFederal")));
}

TEST_F(RmdTmp, RelatoriosComSeusParametros)
{
    LayoutDaDemo(RelatorioRmdTmp);
    LayoutDaDemo(RelatorioVariosRmdTmp);
    // The three rows differ in line type, agency and value, so each filter below leaves a
    // different set: state ZZ keeps number 1 (100), agency 0001 keeps 1 and 2 (100 + 50 = 150).
    Digitado(1, "2030-05-02", "Estadual", 91, "100.00");
    Digitado(2, "2030-05-03", "Federal", 91, "50.00");
    Digitado(3, "2030-05-03", "Estadual", 92, "10.00");
    Exec(QStringLiteral("INSERT INTO RMDTmpItem (RMDTmp_Id, Modelo, Serie, Inicial, Final, Situacao) VALUES"
                        " (1, 'BPR', 'A', 501, 550, 'Normal'), (1, 'BPR', 'A', 520, 520, 'Cancelado')"));

    TRSClientZeos um;
    DefinirRelRmdTmp(um, 1);
    // The literal pins the stored report's number, so changing the constant alone would fail here.
    EXPECT_EQ(um.Relatorio(), 69);
    EXPECT_EQ(um.Params().Count(), 1);
    EXPECT_EQ(um.ParamByName("Id").AsInteger(), 1);
    EXPECT_EQ(Linhas(um, {QStringLiteral("Modelo"), QStringLiteral("Inicial"), QStringLiteral("Quantidade"),
                          QStringLiteral("Situacao")}),
              QStringLiteral("BPR|501|50|Normal,BPR|520|1|Cancelado"));

    // One set of options with the parameters expected from it, as name=value in the order they are
    // passed, and the rows the stored report then gives.
    struct Caso {
        const char* nome;
        TRelRmd opcoes;
        bool totais;
        QString parametros;
        QString linhas;
    };
    TRelRmd estadual;
    estadual.DataInicial = QDate(2030, 5, 1);
    estadual.DataFinal = QDate(2030, 5, 31);
    estadual.Estadual = true;
    // Typed in lower case, passed on as ZZ.
    estadual.UF = QStringLiteral("zz");
    // The ticket kind and the consolidated flag below are set, yet the expected list holds no
    // parameter for either.
    estadual.TipoPassagem = QStringLiteral("Normal");
    estadual.Consolidado = true;
    TRelRmd juntos;
    juntos.EstadualFederal = true;
    juntos.Empresa = QStringLiteral("00001");
    juntos.Agencia = QStringLiteral("0001");
    const Caso casos[] = {
        {"state of ZZ, no totals", estadual, false,
         QStringLiteral("DataInicial=2030-05-01|DataFinal=2030-05-31|UF_Emitente=ZZ|TipoLinha=Estadual|MostrarTotal=0"),
         QStringLiteral("1|Estadual|100")},
        // No dates: both passed empty; "Estadual/Federal" passes no line type.
        {"both types of agency 0001, with totals", juntos, true,
         QStringLiteral("DataInicial=|DataFinal=|Agencia_Codigo=0001|Empresa_Codigo=00001|MostrarTotal=1"),
         QStringLiteral("1|Estadual|100,2|Federal|50,TOTAL||150")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new client for each case, so no parameter of the previous one is carried over.
        TRSClientZeos rs;
        DefinirRelVariosRmdTmp(rs, c.opcoes, c.totais);
        EXPECT_EQ(rs.Relatorio(), 110);
        QStringList vistos;
        for (int i = 0; i < rs.Params().Count(); ++i) {
            const Param& x = rs.Params()[i];
            // Dates are written in ISO form to match the expected text. A null date takes the
            // other branch and gives empty text, as in "DataInicial=".
            vistos << x.Name() + QLatin1Char('=')
                          + (x.DataType() == ftDate && !x.IsNull()
                                 ? x.AsDateTime().toQDateTime().date().toString(Qt::ISODate)
                                 : x.AsString());
        }
        EXPECT_EQ(vistos.join(QLatin1Char('|')), c.parametros);
        EXPECT_EQ(Linhas(rs, {QStringLiteral("Numero"), QStringLiteral("TipoLinha"), QStringLiteral("ValorContabil")}),
                  c.linhas);
    }
}

} // namespace rmdDigitacao
