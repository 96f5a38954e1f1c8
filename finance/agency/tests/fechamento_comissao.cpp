// The commission rules on the rule life cycle: a new rule of a typed company with its situation
// row, the lists' duplicates and values as a table, confirmed periods only, "UF" adding only the
// agencies missing, and the freeze of a confirmed rule on every page and on the bulk addition.

#include "KyDBCtrls.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "KyZDataSet.h"
#include "RegrasComissao.h"
#include "uCadComissao.h"
#include "uCicloRegra.h"
#include "uConfSenhaDlg.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

// Drives the commission registry form and the routines behind it against a test database, then
// checks the result both in the form's datasets and by SQL. SetUp adds the periods the cases
// choose from, and NovaRegra stores the master record whose id the tests read with RegraAtual and
// bind as :R. A list's page is shown before its dataset is used. Refusals are caught with Erro,
// which gives the message raised, or nothing when the step went through.
class RegraComissao : public FechamentoTeste {
protected:
    void SetUp() override
    {
        // The cases type ticket code "01" and expect id 1, which the inserts below do not supply,
        // so they rely on rows the base fixture has already put in.
        FechamentoTeste::SetUp();
        // Periods 1 and 2 are confirmed and usable. Period 3 exists with Confirmado 0, which lets
        // a test tell "pending" from "missing".
        Exec(QStringLiteral("INSERT INTO PeriodoSazonal (Id, Descricao, DiaInicial, MesInicial, DiaFinal, MesFinal,"
                            " Confirmado) VALUES (1, 'VERÃO', 15, 12, 28, 2, 1), (2, 'JULHO', 1, 7, 31, 7, 1),"
                            " (3, 'CARNAVAL', 10, 2, 20, 2, 0)"));
        Exec(QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (2, '02', 'IDOSO')"));
    }
    // The registry on a new rule of company 00001, stored.
    TFCadComissao* NovaRegra()
    {
        TFCadComissao* f = ExibirCadComissao();
        f->dsMestre->Append();
        // setText takes the value as a user would type it: the short "1" is expected back as
        // "00001", with the company's name filled in beside it.
        f->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("1"));
        f->dsMestre->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("AGÊNCIAS DO PARANÁ"));
        // The list rows carry the rule's id in Comissao_Id, so the master has to be stored before
        // a list can take a row.
        f->dsMestre->Post();
        return f;
    }
};

} // namespace

TEST_F(RegraComissao, ANewRulesListsRefuseDuplicatesZeroValuesAndPendingPeriods)
{
    // Questions raised while this object lives are answered Yes, so no step waits for a user.
    kyforms::Mensagens mensagens(mrYes);
    TFCadComissao* f = NovaRegra();
    const int regra = f->RegraAtual();
    // Later queries bind this id, so the test stops here when no rule was stored.
    ASSERT_GT(regra, 0);
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).AsString(), QStringLiteral("00001"));
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Empresa_NomeUsual")).AsString(), QStringLiteral("VIAÇÃO TESTE"));
    // Lista joins rows with "|", so a bare "Sistema" also proves that the post wrote exactly one
    // situation row.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Obs FROM ComissaoSituacao WHERE Comissao_Id = :R"), {{"R", regra}}),
              QStringLiteral("Sistema"));

    f->Assistente->setActivePage(f->Passagem.Pagina);
    TKyZDataSet& p = *f->Passagem.DS;
    p.Append();
    // The refusal comes as the value is typed, not at Post, and one message covers both an unknown
    // period and a pending one.
    EXPECT_EQ(Erro([&] { p.FieldByName(QStringLiteral("PeriodoSazonal_Id")).setText(QStringLiteral("3")); }),
              QStringLiteral("Período sazonal não cadastrado ou indisponível: 3"));
    EXPECT_EQ(Erro([&] { p.FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Fixo")); }),
              QStringLiteral("Valor inválido no campo 'Tipo'"));
    // Fills and posts one row and returns the refusal, if there was one. The second key field
    // depends on the list: a ticket type code for p, a service name otherwise.
    const auto linha = [&](TKyZDataSet& ds, const char* periodo, const char* segundo, const char* valor) {
        // A dataset still in insert would keep its old row here, which is why a refused case has
        // to be cancelled before the next.
        if (ds.State() == TDataSetState::dsBrowse)
            ds.Append();
        ds.FieldByName(QStringLiteral("PeriodoSazonal_Id")).setText(QString::fromLatin1(periodo));
        ds.FieldByName(&ds == &p ? QStringLiteral("TipoBilhete_Codigo") : QStringLiteral("Servico"))
            .setText(QString::fromLatin1(segundo));
        ds.FieldByName(QStringLiteral("Valor")).setAsCurrency(*Currency::parse(std::string_view(valor)));
        return Erro([&] { ds.Post(); });
    };
    // The order matters, as each case meets the rows stored before it. Case 2 repeats the pair
    // 1/"01" with another value and is still refused, so the value is not part of the key.
    // "Embarque" clashes with "embarque", so letter case does not make a service different.
    const struct {
        bool passagem;
        const char* periodo;
        const char* segundo;
        const char* valor;
        const char* erro;
    } casos[] = {
        {true, "1", "01", "10", nullptr},
        {true, "1", "01", "12", "Duplicação de período sazonal e tipo de passagem."},
        {true, "2", "01", "0", "O campo 'Valor' não pode ficar em branco."},
        {true, "2", "01", "1.5", nullptr}, // the same ticket type in another period
        {false, "1", "embarque", "3", nullptr},
        {false, "1", "Embarque", "4", "Duplicação de período sazonal e tipo de serviço."},
        {false, "1", "Desembarque", "4", nullptr},
    };
    // The two refused fields left an open insert; dropping it lets the first case start from
    // browse.
    p.Cancel();
    for (const auto& c : casos) {
        TKyZDataSet& ds = c.passagem ? p : *f->Servico.DS;
        // Showing the page is what opens the services' dataset, needed once, at the first service
        // case.
        if (!c.passagem && !f->Servico.DS->Active())
            f->Assistente->setActivePage(f->Servico.Pagina);
        const auto erro = linha(ds, c.periodo, c.segundo, c.valor);
        EXPECT_EQ(erro, c.erro ? std::optional(QString::fromUtf8(c.erro)) : std::nullopt)
            << c.periodo << " " << c.segundo << " " << c.valor;
        if (erro)
            ds.Cancel();
    }
    // Cases 1 and 4 are the ones kept. The column has four decimals, hence 10.0000 and 1.5000.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(PeriodoSazonal_Id, ' ', TipoBilhete_Id, ' ', Valor)"
                                   " FROM ComissaoPassagem WHERE Comissao_Id = :R ORDER BY Id"),
                    {{"R", regra}}),
              QStringLiteral("1 1 10.0000|2 1 1.5000"));
    // The service keeps the spelling typed, although the duplicate check ignores case.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT Servico FROM ComissaoServico WHERE Comissao_Id = :R ORDER BY Id"), {{"R", regra}}),
        QStringLiteral("embarque|Desembarque"));

    // An agency twice is refused, as the unique key would.
    f->Assistente->setActivePage(f->Agencia.Pagina);
    TKyZDataSet& a = *f->Agencia.DS;
    for (int vez = 0; vez < 2; ++vez) {
        a.Append();
        a.FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("0002"));
        const auto erro = Erro([&] { a.Post(); });
        // The first pass stores agency 0002 and the second meets it, leaving an insert open for
        // the Cancel below.
        EXPECT_EQ(erro, vez ? std::optional(QStringLiteral("Duplicação de agência.")) : std::nullopt);
    }
    a.Cancel();
    // Copies the table onto itself, past the form's own check. It needs the agency row stored
    // above: with an empty table the statement would insert nothing and raise no error.
    EXPECT_TRUE(Erro([] {
        Exec(QStringLiteral("INSERT INTO ComissaoSeccionamento (Comissao_Id, Seccionamento_Id)"
                            " SELECT Comissao_Id, Seccionamento_Id FROM ComissaoSeccionamento"));
    })) << "the unique key holds too";
}

TEST_F(RegraComissao, UFAddsOnlyTheMissingAgenciesAndAConfirmedRuleIsFrozenEverywhere)
{
    kyforms::Mensagens mensagens(mrYes);
    TFCadComissao* f = NovaRegra();
    const int regra = f->RegraAtual();
    // Agency 2 is linked beforehand, so the addition by UF finds one of its agencies already
    // there.
    Exec(QStringLiteral("INSERT INTO ComissaoSeccionamento (Comissao_Id, Seccionamento_Id) VALUES (:R, 2)"),
         {{"R", regra}});
    // Selecionadas counts the agencies matched and Incluidas those written: PR matches 2 and 3, 2
    // is present, so the counts are 2 and 1.
    const TResultadoSecoes r = AdicionarAgenciasComissao(C(), regra, TFiltroSeccionamentos::DaUF(QStringLiteral("PR")));
    EXPECT_EQ(r.Selecionadas, 2);
    EXPECT_EQ(r.Incluidas, 1);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM ComissaoSeccionamento WHERE Comissao_Id = :R"
                                   " ORDER BY Seccionamento_Id"),
                    {{"R", regra}}),
              QStringLiteral("2|3"));
    EXPECT_GT(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ComissaoSeccionamento'")), 0)
        << "the addition leaves its audit rows";

    ConfirmarRegra(C(), VariacaoComissao(), regra, 1);
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT Obs FROM ComissaoSituacao WHERE Comissao_Id = :R ORDER BY Id"), {{"R", regra}}),
        QStringLiteral("Sistema|Confirmou o registro"));
    // The confirmation ran outside the form, whose copy of the record has to be read again before
    // it knows of it.
    f->dsMestre->RefreshRecord();
    const QString congelada = QStringLiteral("Este registro já foi confirmado.");
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), congelada);
    // The lists have no flag of their own in this check; they must refuse because their master is
    // confirmed.
    for (TFCadComissao::TLista* l : {&f->Agencia, &f->Passagem, &f->Servico}) {
        f->Assistente->setActivePage(l->Pagina);
        EXPECT_EQ(Erro([&] { l->DS->Append(); }), congelada) << l->DS->objectName().toStdString();
    }
    f->Assistente->setActivePage(f->Agencia.Pagina);
    EXPECT_EQ(Erro([&] { f->Agencia.DS->Delete(); }), congelada);
    // Takes agency 3 away so that the UF addition has something to add; otherwise a refusal could
    // not be told from having nothing missing. Plain SQL gets through, so the freeze is kept by
    // the program's code.
    Exec(QStringLiteral("DELETE FROM ComissaoSeccionamento WHERE Seccionamento_Id = 3"));
    EXPECT_EQ(Erro([&] { AdicionarAgenciasComissao(C(), regra, TFiltroSeccionamentos::DaUF(QStringLiteral("PR"))); }),
              congelada);
    // Agency 2 alone remains, so the refused call did not put 3 back.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM ComissaoSeccionamento WHERE Comissao_Id = :R"), {{"R", regra}}), 1)
        << "nothing added to a confirmed rule";
}
