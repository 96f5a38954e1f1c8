// The pass-trip report: its rows per institution and beneficiary with the repeated travel dates
// marked, the masked document, the values through the recomputation service, the access row its
// form writes once, report 182 over its rows; the shared institution and beneficiary look-ups of
// both pass screens. And the courtesy special trips' report 171 with its parameters.

#include "recalculo_apoio.h"

#include "KyDB.h"
#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "PessoaPasse.h"
#include "RecalculoTarifa.h"
#include "RelPassePorViagem.h"
#include "RelViagemEspecialCortesia.h"
#include "RsDados.h"
#include "uAbridores.h"
#include "uRSClientZeos.h"
#include "uRSImprimirZeos.h"
#include "uRelPassePorViagem.h"
#include "uRelPessoaPasse.h"
#include "uRelViagemEspecialCortesia.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace recalculo {
namespace {

using kyforms::Erro;

// The stored report the print dialog about to open names ("Nº 182"), the dialog then cancelled.
void DialogoImpressao(QString& numero)
{
    // Call this before the action that opens the dialog, because a modal dialog holds that action
    // until the handler here has cancelled it. The number is read before the click, while the form
    // is still open, and it is written through a reference, so the caller's string must outlive
    // the dialog.
    whenModal([&numero](QWidget* w) {
        auto* form = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(form, nullptr);
        numero = form->lblCodigo->text();
        form->btnCancelar->click();
    });
}

// The people, passes and tickets are inserted once for the suite and shared by its tests, whose
// expected counts are exact. A test that links another ticket has to unlink it before it ends. The
// dataset belongs to the fixture object, so each test starts with its own.
class Passes : public Recalculo {
protected:
    // An institution of the test's own with a pass for each beneficiary; the pass's id.
    static int Passe(int instituicao, int beneficiario, const char* tipo = "Normal", int confirmado = 1)
    {
        // The pass number derives from the beneficiary alone, so 99011 holds number T99011 at both
        // institutions and the passes differ only by id, institution and the other columns.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO PessoaPasse (Numero, Tipo, Pessoa_Id_Instituicao, "
                                 "Pessoa_Id_Beneficiario, Confirmado) VALUES (:N, :T, :I, :B, :C)"),
                  {{"N", QStringLiteral("T%1").arg(beneficiario)},
                   {"T", QString::fromLatin1(tipo)},
                   {"I", instituicao},
                   {"B", beneficiario},
                   {"C", confirmado}});
        // LAST_INSERT_ID() belongs to the connection, so it has to be read through the same C()
        // straight after the insert, with no other insert in between.
        return KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }
    static void Ligar(int passe, int passagem)
    {
        // A ticket reaches a beneficiary's pass through this link row. Deleting the link is enough
        // to take the ticket out of the report, even though the ticket itself stays sold.
        KyExecSQL(C(), QStringLiteral("INSERT INTO PessoaPassePassagem (PessoaPasse_Id, MVDQA50_Id) VALUES (:P, :M)"),
                  {{"P", passe}, {"M", passagem}});
    }
    static void SetUpTestSuite()
    {
        // This static function hides the base one, so the base set-up must be called explicitly,
        // and first, before the inserts and sales below.
        Recalculo::SetUpTestSuite();
        // The ids cover both kinds of beneficiary: 99011 and 99012 are natural persons with a CPF
        // row, and 99013 is a company whose document comes from its CNPJ. 99012 has a NULL CPF.
        // The people go in before the passes that refer to them.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (99001, 'Juridica', 'INSTITUTO A'), (99002, 'Juridica',"
            " 'INSTITUTO B'), (99011, 'Fisica', 'BENEFICIARIO UM'), (99012, 'Fisica', 'BENEFICIARIO DOIS'),"
            " (99013, 'Juridica', 'EMPRESA BENEFICIARIA')",
            "INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (99011, '111.222.333-44'), (99012, NULL)",
            "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (99013, '11.222.333/0001-44')",
        });
        // The passes are created before their tickets, because each link needs both ids. Only a2
        // is of another type, so a filter on "Deficiente" must find exactly its one ticket.
        const int a1 = Passe(99001, 99011), a2 = Passe(99001, 99012, "Deficiente"), b3 = Passe(99002, 99013);
        // This pass is unconfirmed. Its ticket travels on the 11th, inside the period, yet the
        // expected rows of INSTITUTO B count one passage and not two.
        const int pendente = Passe(99002, 99011, "Normal", 0);
        // Beneficiário um: three trips on the 10th, one on the 12th and one more on the 12th.
        const auto ticket = [](int dia, const char* nome, int venda = 1) {
            // Sales fall on the 1st, 2nd or 3rd of May, and travel between the 10th and the 12th.
            // A June sale period therefore finds nothing, while May as a travel period finds the
            // dated tickets.
            return Vender({.Venda = Dia(2026, 5, venda),
                           .TipoBilh = "05",
                           .Tarifa = 0,
                           .Modelo = "PASSE",
                           .Serie = "S/N",
                           .Nome = nome,
                           .Viagem = Dia(2026, 5, dia)});
        };
        // Five tickets on two dates exercise the repeat mark: the three on the 10th are expected
        // as 0, 1, 1 and the two on the 12th as blank, 1.
        for (int dia : {10, 10, 10, 12, 12})
            Ligar(a1, ticket(dia, "BENEFICIARIO UM"));
        Ligar(a2, ticket(11, "BENEFICIARIO DOIS", 2));
        Ligar(b3, ticket(11, "EMPRESA BENEFICIARIA", 3));
        Ligar(pendente, ticket(11, "PENDENTE"));
        // An open-dated ticket is no trip made.
        Ligar(a1, Vender({.Venda = Dia(2026, 5, 1),
                          .TipoBilh = "05",
                          .Modelo = "PASSE",
                          .Serie = "S/N",
                          .Nome = "ABERTA",
                          .Viagem = {}}));
    }
    static TParametrosPassePorViagem Maio()
    {
        // TipoData 1 filters by travel date and 0 by sale date. Institution, beneficiary and pass
        // type keep their defaults, so the report starts unfiltered and each test narrows its own
        // copy.
        TParametrosPassePorViagem p;
        p.DataInicial = Dia(2026, 5, 1);
        p.DataFinal = Dia(2026, 5, 31);
        p.TipoData = 1;
        return p;
    }
    // The rows as "kind|mark|description|document|itinerary|total".
    static QStringList Linhas(TKyClientDataSet& d)
    {
        // Null fields come out as empty text, so a separator row reads "|||||". The loop leaves
        // the dataset at its end, and a caller that needs a certain row must move there again.
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << QStringList{d.FieldByName("Quebra").AsString(),     d.FieldByName("Duplicado").AsString(),
                             d.FieldByName("Descricao").AsString(),  d.FieldByName("Beneficiario_Documento").AsString(),
                             d.FieldByName("Itinerario").AsString(), d.FieldByName("Total").AsString()}
                     .join(u'|');
        return r;
    }
    TKyClientDataSet dados;
};

TEST_F(Passes, RowsPerInstitutionWithTheRepeatedDatesMarked)
{
    TParametrosPassePorViagem p = Maio();
    // The names of the two stops are read from the database rather than written here, so the
    // expected itinerary follows whatever the demo data calls them.
    const QString itinerario = KyScalar(C(), QStringLiteral("SELECT CONCAT('0011 ', a.Nome, ' x 0014 ', b.Nome) FROM"
                                                            " Seccionamento a, Seccionamento b WHERE a.Codigo = '0011'"
                                                            " AND b.Codigo = '0014'"))
                                   .toString();
    const auto t = [&](const char* mark, const char* nome, const char* doc) {
        // A ticket row is kind 0, with its name indented by five spaces and a total of 0 because
        // no recalculation service is passed. The itinerary is cut at 63 characters: 30 for each
        // end and 3 for " x ".
        return QStringLiteral("0|%1|     %2|%3|%4|0")
            .arg(QLatin1String(mark), QLatin1String(nome), QLatin1String(doc), itinerario.left(30 + 3 + 30));
    };
    // The result counts tickets, not dataset rows: six for INSTITUTO A and one for INSTITUTO B
    // make 7, while headings, count rows and the separator are left out. The unconfirmed pass's
    // ticket and the open-dated one are not in it either.
    EXPECT_EQ(GerarPassePorViagem(dados, C(), p, nullptr), 7);
    const QStringList esperado{
        "1||INSTITUTO A|||",
        t("0", "BENEFICIARIO DOIS", "*** ****** ***"),
        t("0", "BENEFICIARIO UM", "111.222.333-44"),
        t("1", "BENEFICIARIO UM", "111.222.333-44"),
        t("1", "BENEFICIARIO UM", "111.222.333-44"),
        t("", "BENEFICIARIO UM", "111.222.333-44"),
        t("1", "BENEFICIARIO UM", "111.222.333-44"),
        "2||QUANTIDADE DE PASSAGENS: 6|||",
        "|||||",
        "1||INSTITUTO B|||",
        t("0", "EMPRESA BENEFICIARIA", "11.222.333/0001-44"),
        "2||QUANTIDADE DE PASSAGENS: 1|||",
    };
    // The demo's own passes come first or after by name; ours are these rows in this order.
    QStringList nossas;
    bool dentro = false;
    for (const QString& l : Linhas(dados)) {
        // Only a heading row changes the flag, so the ticket, count and separator rows below it
        // stay with the institution they follow.
        if (l.startsWith(QStringLiteral("1||")))
            dentro = l.contains(QStringLiteral("INSTITUTO "));
        if (dentro)
            nossas << l;
    }
    // The separator after INSTITUTO A's count is the row before INSTITUTO B's heading.
    EXPECT_EQ(nossas, esperado);
    EXPECT_EQ(dados.FieldByName("Quebra").Visible(), false);
    EXPECT_EQ(dados.FieldByName("Total").DisplayLabel(), QStringLiteral("Total"));

    // One institution, one beneficiary, the pass type, a sale period: nothing for sale dates in June.
    p.Instituicao_Id = QStringLiteral("99001");
    p.TipoPasse = QStringLiteral("Deficiente");
    EXPECT_EQ(GerarPassePorViagem(dados, C(), p, nullptr), 1);
    p.TipoPasse = QStringLiteral("Todos");
    p.Beneficiario_Id = QStringLiteral("99011");
    EXPECT_EQ(GerarPassePorViagem(dados, C(), p, nullptr), 5);
    p.TipoData = 0;
    p.DataInicial = Dia(2026, 6, 1);
    p.DataFinal = Dia(2026, 6, 30);
    // An empty result raises an error instead of returning 0, so callers have to expect the
    // exception.
    EXPECT_EQ(Erro([&] { GerarPassePorViagem(dados, C(), p, nullptr); }),
              QStringLiteral("Nenhum registro encontrado."));
    // The parameters start afresh, since the June period and the institution would also give an
    // empty report. Now only the beneficiary id can cause it: an id with a quote matches nobody
    // and ends in the ordinary message, not in a database error.
    p = Maio();
    p.Beneficiario_Id = QStringLiteral("9'9");
    EXPECT_EQ(Erro([&] { GerarPassePorViagem(dados, C(), p, nullptr); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Passes, ValuedTicketsGiveTheServicesValueAndTotalRows)
{
    TParametrosPassePorViagem p = Maio();
    p.Instituicao_Id = QStringLiteral("99001");
    TRecalculoTarifa r({.Conexao = &C()});
    EXPECT_EQ(GerarPassePorViagem(dados, C(), p, &r), 6);
    // Every ticket is on one stretch, direction, time and sale date: the 10th and the 12th (and
    // the 11th) are three travel dates, each asked once of each engine.
    EXPECT_EQ(r.ChamadasTarifa(), 3);
    // A second service with its memory off works out the reference value on its own, so the
    // comparison does not rest on what the report's service remembered. The fixture's tickets name
    // no line, stops, category, time or direction, so the values given here must agree with the
    // defaults of Vender.
    TRecalculoTarifa direto({.Conexao = &C(), .Memoria = false});
    const Currency valor = direto.ValorComDesconto({.Trecho = {.Linha = QStringLiteral("00100"),
                                                               .Origem = QStringLiteral("0011"),
                                                               .Destino = QStringLiteral("0014"),
                                                               .Embarque = QStringLiteral("0011"),
                                                               .Desembarque = QStringLiteral("0014"),
                                                               .Categoria = QStringLiteral("03"),
                                                               .Data = Dia(2026, 5, 10)},
                                                    .DataVenda = Dia(2026, 5, 1),
                                                    .DataSaida = Dia(2026, 5, 10),
                                                    .HoraSaida = TDateTime::fromTime(8, 0),
                                                    .Sentido = QStringLiteral("Ida")});
    // Without this guard a value of zero on both sides would let the comparisons below pass
    // without proving anything.
    ASSERT_GT(valor, Currency());
    Currency soma;
    int tickets = 0;
    // Only kind 0 rows are tickets. Adding up the heading, count or total rows as well would spoil
    // the sum that is compared with the report's own total.
    for (dados.First(); !dados.Eof(); dados.Next())
        if (dados.FieldByName("Quebra").AsString() == u"0") {
            ++tickets;
            soma += dados.FieldByName("Total").AsCurrency();
            if (dados.FieldByName("Passagem_DataViagem").AsDateTime() == Dia(2026, 5, 10)) {
                EXPECT_EQ(dados.FieldByName("Total").AsCurrency(), valor);
            }
        }
    // Six tickets prove that the loop really met the rows, so the sum is not an empty one.
    EXPECT_EQ(tickets, 6);
    dados.Last();
    EXPECT_EQ(dados.FieldByName("Itinerario").AsString(), QStringLiteral("TOTAL"));
    EXPECT_EQ(dados.FieldByName("Total").AsCurrency(), soma);

    // A category no vehicle type has ends the build with nothing shown.
    const int ruim =
        Vender({.Venda = Dia(2026, 5, 1), .Categ = "ZZ", .Nome = "BENEFICIARIO UM", .Viagem = Dia(2026, 5, 20)});
    // Beneficiary 99011 has two passes, and the lowest id is the confirmed one because it was
    // inserted first. On the unconfirmed pass the ticket would not enter the report and its
    // category would not be reached.
    Ligar(KyScalar(C(), QStringLiteral("SELECT MIN(Id) FROM PessoaPasse WHERE Pessoa_Id_Beneficiario = 99011")).toInt(),
          ruim);
    TRecalculoTarifa outro({.Conexao = &C()});
    EXPECT_EQ(Erro([&] { GerarPassePorViagem(dados, C(), p, &outro); }),
              QStringLiteral("Categoria não cadastrada: ZZ"));
    // The dataset still held the rows of the earlier successful build, so a count of 0 shows that
    // a failed build also clears the old result.
    EXPECT_EQ(dados.RecordCount(), 0);
    // The link is removed because the suite's data is shared: left in place, INSTITUTO A would
    // have seven tickets in May and the other tests' counts would no longer hold.
    KyExecSQL(C(), QStringLiteral("DELETE FROM PessoaPassePassagem WHERE MVDQA50_Id = :Id"), {{"Id", ruim}});
}

TEST_F(Passes, RowAppearance)
{
    struct Caso {
        Variant Quebra, Duplicado;
        const char* Itinerario;
        QColor Fundo, Texto;
        bool Negrito;
    };
    // A kind 0 row gets colours only when marked as repeated. The total row has neither kind nor
    // mark and is known by its itinerary text; "total" in lower case here, against "TOTAL" in the
    // report, shows that case does not matter. Headings (1) and counts (2) are only bold.
    for (const Caso& c : std::vector<Caso>{
             {0, 1, "A x B", QColor(192, 220, 192), QColor(Qt::blue), false},
             {0, 0, "A x B", QColor(), QColor(), false},
             {Variant(), Variant(), "total", QColor(), QColor(Qt::red), true},
             {1, Variant(), "", QColor(), QColor(), true},
             {2, Variant(), "", QColor(), QColor(), true},
         }) {
        const TAparenciaPassePorViagem a =
            AparenciaPassePorViagem(c.Quebra, c.Duplicado, QString::fromLatin1(c.Itinerario));
        EXPECT_EQ(a.Fundo, c.Fundo) << c.Itinerario;
        EXPECT_EQ(a.Texto, c.Texto) << c.Itinerario;
        EXPECT_EQ(a.Negrito, c.Negrito) << c.Itinerario;
    }
}

TEST_F(Passes, FormLogsOnceChecksAndPrintsReport182)
{
    // The count is taken before the form opens and compared as a difference, so access rows
    // already in the table do not matter.
    const int antes = kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD"));
    TFRelPassePorViagem* f = ExibirRelPassePorViagem();
    // A second call hands back the form already open, which is why the log grows by one row and
    // not by two.
    EXPECT_EQ(ExibirRelPassePorViagem(), f);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")), antes + 1);
    // CONCAT_WS skips NULL arguments, so without COALESCE a missing Pessoa_Id would vanish from
    // the text instead of showing as "nulo". The newest row is found by the highest id.
    EXPECT_EQ(
        kyforms::Texto(QStringLiteral("SELECT CONCAT_WS('|', COALESCE(Pessoa_Id, 'nulo'), Sistema, Operacao, Texto,"
                                      " Usuario_Id IS NOT NULL, Seccionamento_Id IS NOT NULL)"
                                      " FROM LogSistemaLGPD ORDER BY Id DESC LIMIT 1")),
        QStringLiteral("nulo|Tramela ZoriDiruvi|LGPD - Visualizou o relatório|Relatório de passes com viagem"
                       " realizada|1|1"));
    EXPECT_EQ(f->edtDataFinal->Date(), TDateTime::today().addDays(30));
    EXPECT_EQ(f->cbxTipoData->Text(), QStringLiteral("Data da venda"));
    EXPECT_FALSE(f->chkBuscarTotal->isChecked());

    // The look-ups it shares with the pass report.
    f->edtInstituicao_Id->setText(QStringLiteral("99011"));
    // 99011 exists but is a natural person, so it is refused as an institution; existing in Pessoa
    // is not enough.
    EXPECT_EQ(Erro([&] { f->edtInstituicao_Id->Validate(); }),
              QStringLiteral("Instituição não cadastrada ou indisponível: 99011"));
    f->edtInstituicao_Id->setText(QStringLiteral("99001"));
    f->edtInstituicao_Id->Validate();
    EXPECT_EQ(f->edtInstituicao_Nome->Text(), QStringLiteral("INSTITUTO A"));
    f->edtBeneficiario_Id->setText(QStringLiteral("1x"));
    EXPECT_EQ(Erro([&] { f->edtBeneficiario_Id->Validate(); }),
              QStringLiteral("Beneficiário não cadastrado ou indisponível: 1x"));
    // The refused id is cleared so that it neither blocks the page change nor filters the rows
    // counted below.
    f->edtBeneficiario_Id->setText(QString());

    f->edtDataInicial->setDate(Dia(2026, 5, 31));
    f->edtDataFinal->setDate(Dia(2026, 5, 1));
    // The checks run while the wizard changes page, and their error keeps it on the first page.
    // Each bad period is therefore tried from the same starting point, until the valid one is let
    // through.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRelatorio); }), QStringLiteral("Período inválido."));
    f->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRelatorio); }),
              QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->edtDataInicial->setDate(Dia(2026, 5, 1));
    f->edtDataFinal->setDate(Dia(2026, 5, 31));
    // Index 1 selects the travel date. Under the default, the sale date, the open-dated ticket
    // sold on 1 May would no longer be excluded for lying outside a travel period.
    f->cbxTipoData->setItemIndex(1);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRelatorio); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagRelatorio);
    // One heading, six tickets and one count row make 8. With a single institution there is no
    // separator, and with the total box unticked there is no total row.
    EXPECT_EQ(f->cdsDados->RecordCount(), 8);

    // Report 182 over the rows, through the print dialog.
    QString numero;
    DialogoImpressao(numero);
    f->pagRelatorioFinishButtonClick();
    EXPECT_EQ(numero, QStringLiteral("Nº 182"));
    // Printing adds no access row; the one written on opening covers the whole use of the form.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")), antes + 1);
}

TEST_F(Passes, Report182PrintsTheRowsToATextFile)
{
    TParametrosPassePorViagem p = Maio();
    p.Instituicao_Id = QStringLiteral("99001");
    GerarPassePorViagem(dados, C(), p, nullptr);
    // The folder is deleted when this object goes out of scope, so the file has to be read within
    // the test.
    QTemporaryDir pasta;
    qputenv("ClientName", "Console");
    TRSClientZeos rs;
    rs.setConnection(&C());
    rs.setRelatorio(182);
    rs.setDataSet(&dados);
    rs.setConfirmacao(false);
    rs.setSalvarArquivo(true);
    rs.setTestMode(true);
    // The answers must be in place before Execute, which asks for the name and folder. The name is
    // given without an extension, and the file is then looked for as passes.txt.
    answerNameAndFolder(QStringLiteral("passes"), pasta.path());
    rs.Execute();
    QFile arquivo(pasta.filePath(QStringLiteral("passes.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray texto = arquivo.readAll();
    EXPECT_TRUE(texto.contains("BENEFICIARIO UM")) << texto.constData();
    EXPECT_TRUE(texto.contains("QUANTIDADE DE PASSAGENS: 6"));
    // The document has to stay masked in the saved file too, not only in the dataset rows.
    EXPECT_TRUE(texto.contains("*** ****** ***"));
}

TEST_F(Passes, PassReportKeepsTheSharedLookups)
{
    auto* f = new TFRelPessoaPasse;
    f->FormCreate();
    // In this form the look-up hangs on the parameter field: setting its text validates the id and
    // fills in the matching name field. The trip form does the same through its edit's Validate,
    // with the same message.
    EXPECT_EQ(Erro([&] { f->cdsParametros->FieldByName("Instituicao_Id").setText(QStringLiteral("99011")); }),
              QStringLiteral("Instituição não cadastrada ou indisponível: 99011"));
    f->cdsParametros->FieldByName("Instituicao_Id").setText(QStringLiteral("99002"));
    EXPECT_EQ(f->cdsParametros->FieldByName("Instituicao_Nome").AsString(), QStringLiteral("INSTITUTO B"));
    f->cdsParametros->FieldByName("Beneficiario_Id").setText(QStringLiteral("99013"));
    EXPECT_EQ(f->cdsParametros->FieldByName("Beneficiario_Nome").AsString(), QStringLiteral("EMPRESA BENEFICIARIA"));
    // The look-ups themselves do not raise: an id that cannot be found gives nullopt, and the
    // forms turn that into their message. A found one gives a list holding the name.
    EXPECT_EQ(ProcurarBeneficiarioPasse(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(ProcurarInstituicaoPasse(QStringLiteral("99001")), QStringList{QStringLiteral("INSTITUTO A")});
    delete f;
}

// ---- The courtesy special trips' report

TEST_F(Passes, CourtesyReportParametersAndItsStoredStatement)
{
    struct Caso {
        TParametrosViagemEspecialCortesia P;
        QString Parametros;
    };
    // Situations 0 to 3 are sent as their names, while 4 means all of them and sends no parameter.
    // Dates and agency are added only when filled in, so an unset filter is absent rather than
    // blank.
    for (const Caso& c : std::vector<Caso>{
             {{.Situacao = 0}, "Situacao=Aprovado"},
             {{.Situacao = 1, .DataInicial = Dia(2026, 1, 2)}, "Situacao=Cancelado|DataIni=2026-01-02"},
             {{.Situacao = 2, .DataFinal = Dia(2026, 3, 4)}, "Situacao=Finalizado|DataFim=2026-03-04"},
             {{.Situacao = 3, .Agencia = QStringLiteral("0001")}, "Situacao=Pendente|Agencia=0001"},
             {{.Situacao = 4}, ""},
         }) {
        // A new client for each case keeps one case's parameters from showing up in the next.
        TRSClientZeos rs;
        DefinirRelViagemEspecialCortesia(rs, c.P);
        EXPECT_EQ(rs.Relatorio(), 171);
        QStringList vistos;
        for (int i = 0; i < rs.Params().Count(); ++i)
            vistos << rs.Params()[i].Name() + u'=' + rs.Params()[i].AsString();
        EXPECT_EQ(vistos.join(u'|'), c.Parametros);
    }
    // An end date alone is a valid period, but a start date needs an end date that is not before
    // it.
    EXPECT_TRUE(PeriodoViagemEspecialCortesiaValido({.DataFinal = Dia(2026, 1, 1)}));
    EXPECT_FALSE(PeriodoViagemEspecialCortesiaValido({.DataInicial = Dia(2026, 1, 1)}));
    EXPECT_FALSE(PeriodoViagemEspecialCortesiaValido({.DataInicial = Dia(2026, 1, 2), .DataFinal = Dia(2026, 1, 1)}));

    // The demo's stored report reads the courtesy trips of each situation; an agency with a
    // quote is only a value.
    const QString sql = kyforms::Texto(QStringLiteral("SELECT `SQL` FROM GeraLst WHERE Numero = 171"));
    ASSERT_FALSE(sql.isEmpty());
    const auto contar = [&](const TParametrosViagemEspecialCortesia& p) {
        TRSClientZeos rs;
        DefinirRelViagemEspecialCortesia(rs, p);
        auto q = RsAbrirConsulta(C(), sql, rs.Params(), false);
        return q->RecordCount();
    };
    // Each situation must have trips of its own; otherwise the sum below could hold with empty
    // parts.
    for (int s = 0; s < 4; ++s)
        EXPECT_GT(contar({.Situacao = s}), 0) << s;
    // Leaving the situation out must give exactly the four groups together, so no trip is lost or
    // counted twice.
    EXPECT_EQ(contar({.Situacao = 4}),
              contar({.Situacao = 0}) + contar({.Situacao = 1}) + contar({.Situacao = 2}) + contar({.Situacao = 3}));
    EXPECT_EQ(contar({.Situacao = 4, .Agencia = QStringLiteral("0'01")}), 0);
}

TEST_F(Passes, CourtesyFormRefusesABadPeriodAndAQuotedAgency)
{
    TFRelViagemEspecialCortesia* f = ExibirRelViagemEspecialCortesia();
    EXPECT_EQ(f->radStatusContrato->ItemIndex(), 0);
    EXPECT_TRUE(f->edtDataInicial->Date().isZero());
    f->edtAgencia->setText(QStringLiteral("0'1"));
    // If Validate raises nothing, the empty fallback text fails the prefix check, so a missing
    // error is also caught.
    EXPECT_TRUE(Erro([&] { f->edtAgencia->Validate(); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Seccionamento não cadastrado ou indisponivel: ")));
    f->edtAgencia->setText(QString());
    f->edtDataInicial->setDate(Dia(2026, 2, 1));
    // Only the start date is filled in here, which is enough for the period to be refused before
    // any print dialog opens.
    EXPECT_EQ(Erro([&] { f->pagMestreFinishButtonClick(); }), QStringLiteral("Período inválido."));
    f->edtDataFinal->setDate(Dia(2026, 2, 28));
    f->radStatusContrato->setItemIndex(4);
    QString numero;
    // The handler is set up only now, because the refused attempt above opens no dialog and this
    // finish is the one that reaches it.
    DialogoImpressao(numero);
    f->pagMestreFinishButtonClick();
    EXPECT_EQ(numero, QStringLiteral("Nº 171"));
}

} // namespace
} // namespace recalculo
