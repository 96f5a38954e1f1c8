// The statement kit: the conditions its query takes from the page and the lists, bound (a hostile
// code finds nothing); the page check's order; the agency list's statement variants; the line
// edit locking the company and authority; the loader's empty result and cancel, and its window
// around a statement's own work.

#include "KitDemonstrativo.h"
#include "uKitDemonstrativo.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyEventos.h"
#include "KyFormTest.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyWaitDlg.h"
#include "KySessionInfo.h"
#include "uBaseAss.h"
#include "uLayoutPagina.h"
#include "SeccionamentosFiltro.h"
#include "uPaginaAgencias.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using kyforms::Erro;

namespace {

// Exercises the pieces the statements share against a small database of four places in one state.
// Two of them are agencies, one is a stop and one a support point, and the codes 0012 and 12
// differ just by zeros, which is what the code lookups must tell apart. SetUp rebuilds data and
// session before each test, so tests can run in any order; TearDown releases the forms the tests
// create with new. The kit's functions are called directly where they need no screen, and through
// TFKitTeste, a bare form with the kit's pages, where they do.
class KitDemonstrativo : public ::testing::Test {
protected:
    // The data module is shared by the tests of this suite, so it goes once, after the last of
    // them, while forms go after each test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'LONDRINA', 1)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0012', 'RODOVIÁRIA CURITIBA', 'Agência', 1), (2, '12', 'PARADA 12', 'Parada', 1),"
            " (3, '00A1', 'LONDRINA CENTRO', 'Agência', 2), (4, '0044', 'PONTO LONDRINA', 'Ponto de apoio', 2)",
        });
        // The session's sector is place 1, agency 0012. The agency-list test depends on it: with
        // the sector restriction on, 0012 can be typed and 00A1 cannot.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
    }
    void TearDown() override { kyforms::LiberarForms(); }

    static QStringList Codigos(const QString& filtro, const SqlBinds& binds)
    {
        // The fragment is appended straight after WHERE TRUE, so it has to be empty or begin with
        // its own AND, which is the form JuntarCondicoes gives. Ordering by Id fixes the order the
        // expected lists are written in.
        auto q = KyOpenQuery(DM->ConnectionLeitura,
                             QStringLiteral("SELECT Seccionamento.Codigo FROM Seccionamento WHERE TRUE") + filtro
                                 + QStringLiteral(" ORDER BY Seccionamento.Id"),
                             binds);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Codigo").AsString();
        return r;
    }
};

TEST_F(KitDemonstrativo, AgencyConditionBoundAndJoined)
{
    struct Caso {
        const char* codigo;
        QList<int> lista;
        QStringList esperados;
    };
    // Each case gives a typed code, a list of ids and the codes that should be found. Codes are
    // compared as text: 0012 does not bring 12 along, although both would be the number 12. In the
    // two cases with a quote or a backslash the list holds id 1, so a fallback from the odd code
    // to the list would show up as 0012.
    for (const Caso& c : std::initializer_list<Caso>{
             {"0012", {3, 4}, {"0012"}},     // the typed code wins over the list, "12" not matched
             {" 00A1 ", {}, {"00A1"}},       // a code with a letter, trimmed
             {"", {3, 4}, {"00A1", "0044"}}, // the list's ids
             {"", {}, {"0012", "12", "00A1", "0044"}},
             {"00'1", {1}, {}}, // a quote finds nothing and raises no SQL error
             {"0\\", {1}, {}},  // nor a backslash
         }) {
        // A fresh set per case, since CondicaoAgencia adds to it and Codigos must bind exactly
        // what the fragment names.
        SqlBinds binds;
        const QString filtro = JuntarCondicoes({CondicaoAgencia(QString::fromUtf8(c.codigo), c.lista, binds)});
        // No condition at all is right in one situation: the code is blank after trimming and the
        // list is empty. Otherwise an empty fragment would quietly return every place.
        EXPECT_EQ(filtro.isEmpty(), QString::fromUtf8(c.codigo).trimmed().isEmpty() && c.lista.isEmpty());
        EXPECT_EQ(Codigos(filtro, binds), c.esperados) << c.codigo;
    }
    // Blank pieces, spaces included, are skipped, so callers can pass conditions that do not apply
    // without leaving a dangling AND.
    EXPECT_EQ(JuntarCondicoes({"", "A = 1", "  ", "B = 2"}), QStringLiteral(" AND A = 1 AND B = 2"));
    EXPECT_EQ(JuntarCondicoes({"", ""}), QString());
}

TEST_F(KitDemonstrativo, PageCheckInItsOrder)
{
    // A code with an empty description stands for a lookup that found nothing; an empty code
    // stands for a field left blank, which matters when exigido is set.
    const auto cod = [](const char* rotulo, const char* codigo, const char* descricao, bool exigido = false) {
        return TCodigoVerificado{QString::fromUtf8(rotulo), QString::fromUtf8(codigo), QString::fromUtf8(descricao),
                                 exigido};
    };
    const TDateTime d1 = TDateTime::fromDate(2026, 11, 1), d2 = TDateTime::fromDate(2026, 11, 30);
    // A page that passes: line, authority and state are blank but not required, company and agency
    // were found, and the period is in order. Each case below spoils a copy of it, so the failure
    // reported can come from that change alone.
    TParametrosVerificados base;
    base.Linha = cod("Linha", "", "");
    base.Empresa = cod("Empresa", "00001", "VIAÇÃO");
    base.PoderConcedente = cod("Poder concedente", "", "");
    base.Agencia = cod("Agência", "0012", "RODOVIÁRIA");
    base.UF = cod("UF", "", "");
    base.TemPeriodo = true;
    base.DataInicial = d1;
    base.DataFinal = d2;
    EXPECT_EQ(VerificarParametros(base), std::nullopt);

    struct Caso {
        // The case's change to the passing page, the field the failure should point to and its
        // message. A null message means the page must still pass.
        std::function<void(TParametrosVerificados&)> mudar;
        TCampoParametro campo;
        const char* mensagem;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             // A line that found nothing comes before a company that found nothing.
             {[&](auto& p) {
                  // Two faults at once show which is checked first: the line is reported, the
                  // company is not.
                  p.Linha = cod("Linha", "00009", "");
                  p.Empresa = cod("Empresa", "00002", "");
              },
              TCampoParametro::Linha, "Linha não cadastrada ou indisponível: 00009"},
             {[&](auto& p) { p.Empresa = cod("Empresa", "", "", true); }, TCampoParametro::Empresa,
              "O campo 'Empresa' não pode ficar em branco."},
             {[&](auto& p) { p.Empresa = cod("Empresa", "", ""); }, TCampoParametro::Nenhum, nullptr},
             {[&](auto& p) {
                  // The authority is reported ahead of the blank agency, which on its own is a
                  // failure too, as the next case shows.
                  p.PoderConcedente = cod("Poder concedente", "7", "");
                  p.Agencia = cod("Agência", "", "");
              },
              TCampoParametro::PoderConcedente, "Poder concedente não cadastrado ou indisponível: 7"},
             {[&](auto& p) { p.Agencia = cod("Agência", "", ""); }, TCampoParametro::Agencia,
              "O campo 'Agência' não pode ficar em branco."},
             {[&](auto& p) {
                  // A blank agency is accepted once the user is not restricted to sectors; without
                  // that right it must be filled in, although base does not mark it as required.
                  p.Agencia = cod("Agência", "", "");
                  p.NaoRestringirSetor = true;
              },
              TCampoParametro::Nenhum, nullptr},
             {[&](auto& p) {
                  // The right excuses a blank agency, not an unknown one: 0099 has no description
                  // and is still refused.
                  p.Agencia = cod("Agência", "0099", "");
                  p.NaoRestringirSetor = true;
              },
              TCampoParametro::Agencia, "Agência não cadastrada ou indisponível: 0099"},
             {[&](auto& p) {
                  // A missing state comes before a missing initial date, so the period is checked
                  // after the codes.
                  p.UF = cod("UF", "", "", true);
                  p.DataInicial = {};
              },
              TCampoParametro::UF, "O campo 'UF' não pode ficar em branco."},
             {[&](auto& p) { p.UF = cod("UF", "ZZ", ""); }, TCampoParametro::UF,
              "Unidade federativa não cadastrada ou indisponível: ZZ"},
             {[&](auto& p) { p.DataInicial = {}; }, TCampoParametro::DataInicial,
              "O campo 'Data inicial' não pode ficar em branco."},
             {[&](auto& p) { p.DataFinal = {}; }, TCampoParametro::DataFinal,
              "O campo 'Data final' não pode ficar em branco."},
             {[&](auto& p) { std::swap(p.DataInicial, p.DataFinal); }, TCampoParametro::DataInicial,
              "Período inválido."},
         }) {
        // A copy per case keeps one case's change from reaching the next.
        TParametrosVerificados p = base;
        c.mudar(p);
        const auto f = VerificarParametros(p);
        if (!c.mensagem) {
            EXPECT_EQ(f, std::nullopt);
            continue;
        }
        // Stops here when no failure came back, because the lines below read through f.
        ASSERT_TRUE(f.has_value()) << c.mensagem;
        EXPECT_EQ(f->Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->Campo, c.campo) << c.mensagem;
    }
}

// A form with just what the kit needs: a parameters page with line, company and authority, and the
// agency page in the variant a test asks for. MontarPagina stores the edits it creates through the
// Into addresses, so the pointers are usable once the constructor is done. The second argument of
// each LinhasCodigoNome names the description edit beside the code.
class TFKitTeste : public TFBaseAss {
public:
    explicit TFKitTeste(const TVarianteAgencias& v) : TFBaseAss(nullptr)
    {
        MontarPagina(this, {.Name = "pagMestre",
                            .Rows = JuntarLinhas({
                                LinhasCodigoNome({.Kind = ckComboEdit,
                                                  .Name = "edtLinha_Codigo",
                                                  .Caption = "Linha",
                                                  .StrZero = 5,
                                                  .Into = &edtLinha},
                                                 "edtLinha_Descricao"),
                                LinhasCodigoNome({.Kind = ckComboEdit,
                                                  .Name = "edtEmpresa_Codigo",
                                                  .Caption = "Empresa",
                                                  .StrZero = 5,
                                                  .Into = &edtEmpresa},
                                                 "edtEmpresa_Nome"),
                                LinhasCodigoNome({.Kind = ckComboEdit,
                                                  .Name = "edtPoderConcedente_Id",
                                                  .Caption = "Poder concedente",
                                                  .Into = &edtPoder},
                                                 "edtPoderConcedente_Descricao"),
                            })});
        // Built from the variant given to the constructor, after the parameters page. The form
        // keeps the pointer so tests can reach the list and its buttons.
        Agencias = new TPaginaAgencias(this, v);
    }
    TKyComboEdit* edtLinha = nullptr;
    TKyComboEdit* edtEmpresa = nullptr;
    TKyComboEdit* edtPoder = nullptr;
    TPaginaAgencias* Agencias = nullptr;
    // Handed to AcoplarLinha, so the handlers it attaches belong to the same form as the edits
    // they watch.
    TKyEventos FEventos;
};

TEST_F(KitDemonstrativo, AgencyListVariantsOfTheStatements)
{
    // Without this right the first variant has to restrict typing and disable the state button;
    // the second sets its own rules and is built under the same missing right.
    kyforms::Direito("actNaoRestringirSetor", false);
    // The sales statements' own: the page named as their base form names it, codes typed in the
    // user's sectors, the group kept, "UF" and "Grupo" behind the right.
    auto* f = new TFKitTeste({.Pagina = "pagGrupoAgencia", .UFGrupoComDireito = true});
    TPaginaAgencias& a = *f->Agencias;
    EXPECT_EQ(a.pagAgencias->objectName(), QStringLiteral("pagGrupoAgencia"));
    EXPECT_NE(a.cdsAgenciaEmitente->FindField(QStringLiteral("Grupo_Id")), nullptr);
    EXPECT_FALSE(a.navAgenciaEmitenteUF->isEnabled());
    a.cdsAgenciaEmitente->Append();
    // 00A1 exists and is an agency, but lies outside the user's sector. The message is the one for
    // a missing code, so it does not reveal that the agency exists.
    EXPECT_EQ(Erro([&] { a.cdsAgenciaEmitente->FieldByName("Codigo").setText(QStringLiteral("00A1")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 00A1"))
        << "outside the sectors as unknown as missing";
    a.cdsAgenciaEmitente->FieldByName("Codigo").setText(QStringLiteral("12"));
    // Here 12 is padded to the agency code 0012 and gives id 1, not id 2, the stop whose stored
    // code is literally 12. CondicaoAgencia differs: it compares the code as it was typed.
    EXPECT_EQ(a.cdsAgenciaEmitente->FieldByName("Id").AsInteger(), 1) << "\"12\" is the agency 0012";
    // Drops the row begun by Append, so the list is not left in the middle of an edit.
    a.cdsAgenciaEmitente->Cancel();

    // Agency types only: every way of adding keeps to them, without the sector restriction or a
    // group, in the order country, state, locality, name; no typing and a wider name.
    auto* g = new TFKitTeste({.RestringirSetor = false,
                              .TiposAgencia = TVarianteAgencias::Tipos::Agencias,
                              .Digitar = false,
                              .ComGrupo = false,
                              .LarguraNome = 44});
    TPaginaAgencias& b = *g->Agencias;
    EXPECT_EQ(b.cdsAgenciaEmitente->FindField(QStringLiteral("Grupo_Id")), nullptr);
    EXPECT_EQ(b.cdsAgenciaEmitente->FieldByName("Nome").DisplayWidth(), 44);
    EXPECT_TRUE(b.cdsAgenciaEmitente->FieldByName("Codigo").ReadOnly());
    // The return value is the number of agencies added. State 1 has four places, of which the two
    // agencies count; a second call adds nothing because both are already listed.
    EXPECT_EQ(b.AdicionarDaUF(1), 2);
    EXPECT_EQ(b.AdicionarDaUF(1), 0) << "each agency once";
    QStringList codigos;
    for (b.cdsAgenciaEmitente->First(); !b.cdsAgenciaEmitente->Eof(); b.cdsAgenciaEmitente->Next())
        codigos << b.cdsAgenciaEmitente->FieldByName("Codigo").AsString();
    // Curitiba comes before Londrina, so 0012 precedes 00A1.
    EXPECT_EQ(codigos, (QStringList{"0012", "00A1"})) << "the stop and the support point left out";
    b.cdsAgenciaEmitente->Append();
    // The Codigo field is read-only in this variant, so the test calls the handler itself. The
    // agency types still apply on this path: 00A1 is accepted without the sector restriction,
    // while 0044, a support point, is refused.
    b.AgenciaCodigoSetText(b.cdsAgenciaEmitente->FieldByName("Codigo"), QStringLiteral("00A1"));
    EXPECT_EQ(b.cdsAgenciaEmitente->FieldByName("Id").AsInteger(), 3) << "outside the sectors, an agency still";
    EXPECT_EQ(Erro([&] { b.AgenciaCodigoSetText(b.cdsAgenciaEmitente->FieldByName("Codigo"), "0044"); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0044"));
}

TEST_F(KitDemonstrativo, LineCodeLocksCompanyAndAuthority)
{
    auto* f = new TFKitTeste({});
    int mudancas = 0;
    // The callback counts the changes it is told of. The counter is captured by reference and
    // lives as long as the test.
    AcoplarLinha(f->FEventos, f->edtLinha, {f->edtEmpresa, f->edtPoder}, [&] { ++mudancas; });
    EXPECT_FALSE(f->edtEmpresa->ReadOnly());
    f->edtLinha->setText(QStringLiteral("00100"));
    // Both linked edits must lock together while a line is typed: text, button and tab stop.
    for (TKyComboEdit* e : {f->edtEmpresa, f->edtPoder}) {
        EXPECT_TRUE(e->ReadOnly());
        EXPECT_FALSE(e->ButtonVisible());
        EXPECT_EQ(e->Editor()->focusPolicy(), Qt::NoFocus) << "out of the tab order";
    }
    // Clearing the line has to undo the lock completely, or the user could no longer pick an
    // authority by hand.
    f->edtLinha->setText(QString());
    EXPECT_FALSE(f->edtPoder->ReadOnly());
    EXPECT_TRUE(f->edtPoder->ButtonVisible());
    // Takes the count just before the company changes. The check asks for more calls, not for an
    // exact number, so how often one change is announced stays open.
    const int antes = mudancas;
    f->edtEmpresa->setText(QStringLiteral("1"));
    EXPECT_GT(mudancas, antes) << "a change of the company is told too (the line page)";
}

TEST_F(KitDemonstrativo, LoaderEmptyResultAndCancel)
{
    const QString sql = QStringLiteral("SELECT Id FROM Seccionamento WHERE Id > :Id ORDER BY Id");
    int vistas = 0;
    // Ids 1 to 4 are above 0: four rows, four calls, and the same four as the return value.
    EXPECT_EQ(CarregarDemonstrativo(DM->ConnectionLeitura, sql, {{"Id", 0}}, {}, [&](const DataSet&) { ++vistas; }), 4);
    EXPECT_EQ(vistas, 4);
    // With Id above 9 nothing matches. Requiring rows turns that into a message; without the
    // option, as in the next check, an empty result is accepted silently.
    EXPECT_EQ(Erro([&] {
                  CarregarDemonstrativo(DM->ConnectionLeitura, sql, {{"Id", 9}}, {.ExigirRegistros = true},
                                        [](const DataSet&) {});
              }),
              QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Erro([&] {
                  CarregarDemonstrativo(DM->ConnectionLeitura, sql, {{"Id", 9}}, {}, [](const DataSet&) {});
              }),
              std::nullopt);
    // The empty result is information unless the statement takes it as an error.
    for (const bool comoErro : {false, true}) {
        try {
            CarregarDemonstrativo(DM->ConnectionLeitura, sql, {{"Id", 9}},
                                  {.ExigirRegistros = true, .VazioComoErro = comoErro}, [](const DataSet&) {});
            // Reached only if no exception came, which would otherwise pass unnoticed because the
            // checks stand in the catch.
            ADD_FAILURE() << comoErro;
        } catch (const Exception& e) {
            // The cast fails exactly when the exception is not an EInformation, so its outcome
            // must equal comoErro. The text is the same in both cases; the class alone tells them
            // apart.
            EXPECT_EQ(dynamic_cast<const EInformation*>(&e) == nullptr, comoErro) << comoErro;
            EXPECT_EQ(e.message(), QStringLiteral("Nenhum registro encontrado."));
        }
    }

    // The user cancels on the second row and confirms: no further row, the silent abort.
    kyforms::Mensagens mensagens(mrYes);
    // The counter still holds 4 from the first load; it must start at zero for the second row to
    // be counted as 2.
    vistas = 0;
    const auto erro = Erro([&] {
        CarregarDemonstrativo(DM->ConnectionLeitura, sql, {{"Id", 0}}, {}, [&](const DataSet&) {
            if (++vistas != 2)
                return;
            // The wait window is not passed to this callback, so it is looked up among the
            // top-level widgets. The visibility test skips one that was already closed but still
            // exists.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("KyWaitDlg") && w->isVisible())
                    w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
        });
    });
    // Rows 3 and 4 are never handed over: the loader reacts to the click before going on to the
    // next row. Exactly one question was asked.
    EXPECT_EQ(erro, QStringLiteral("(abort)"));
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Deseja cancelar esta operação?")});
}

// A statement's own work under the loader's window: Cancel only when the statement asks for it,
// its text, and no window left however the work ends, an error included.
TEST_F(KitDemonstrativo, WaitWindowShowsWhatIsAskedAndClosesOnEveryExit)
{
    // Returns the visible wait window or null. A hidden leftover counts as gone, so the checks
    // after each call are about what the user sees.
    const auto janela = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("KyWaitDlg") && w->isVisible())
                return w;
        return nullptr;
    };
    for (const bool cancelar : {true, false}) {
        // A failed ASSERT inside the lambda returns from the lambda alone, so this flag is what
        // tells the test that the work ran to its end.
        bool passou = false;
        // The window must already be on screen when the work starts, and be gone as soon as the
        // call returns.
        AguardarDemonstrativo({.Texto = QStringLiteral("Carregando dados..."), .Cancelar = cancelar},
                              [&](TKyWaitDlg& espera) {
                                  ASSERT_NE(janela(), nullptr);
                                  EXPECT_EQ(espera.Msg(), QStringLiteral("Carregando dados..."));
                                  EXPECT_EQ(espera.CancelButton()->isVisible(), cancelar);
                                  passou = true;
                              });
        EXPECT_TRUE(passou) << cancelar;
        EXPECT_EQ(janela(), nullptr) << cancelar;
    }
    // The error raised by the work comes out with its own message, not replaced by one of the
    // loader's, and the window is closed on that path as well.
    EXPECT_EQ(
        Erro([&] { AguardarDemonstrativo({}, [](TKyWaitDlg&) { RaiseError(QStringLiteral("Falha na leitura.")); }); }),
        QStringLiteral("Falha na leitura."));
    EXPECT_EQ(janela(), nullptr);
}

} // namespace
