/*
 * Shows name and value pairs in read-only grids: the regional settings on the first page, then one
 * page for each of two database connections. Regional and general connection data are copied once
 * into in-memory tables when the form is created. The server's variables and status are queried
 * only while their page is active and released when it is left, so coming back reads fresh values.
 * A Pagina holds the widgets, sources and queries of one connection, which lets the same methods
 * serve both.
 */
#include "uInfoSistema.h"

#include "DataModule.h"
#include "Ferramentas.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyQuery.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds an empty in-memory table with the two columns that preencher fills. The owner passed in
// frees it; names may take up to 50 characters and values up to 100.
TKyClientDataSet* tabelaInfo(QObject* dono, const char* nome)
{
    auto* ds = new TKyClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->FieldDefs().Add(QStringLiteral("Nome"), ftString, 50);
    ds->FieldDefs().Add(QStringLiteral("Valor"), ftString, 100);
    ds->CreateDataSet();
    return ds;
}

void preencher(TKyClientDataSet& ds, const TLinhasInfo& linhas, int larguraValor)
{
    // Emptying first means a repeated call replaces the rows instead of adding to them.
    ds.EmptyDataSet();
    for (const auto& [nome, valor] : linhas) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Nome")).setAsString(nome);
        ds.FieldByName(QStringLiteral("Valor")).setAsString(valor);
        ds.Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back for the grid to start at
    // the top.
    ds.First();
    SetFieldDisplay(ds, QStringLiteral("Nome"), QStringLiteral("Nome"), 30, QString());
    SetFieldDisplay(ds, QStringLiteral("Valor"), QStringLiteral("Valor"), larguraValor, QString());
}

TKyDBGrid* grade(QWidget* parent, TKyDataSource* fonte)
{
    auto* g = new TKyDBGrid(parent);
    g->setReadOnly(true);
    g->setDataSource(fonte);
    return g;
}

} // namespace

TFInfoSistema::TFInfoSistema(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FInfoSistema"));
    setWindowTitle(QStringLiteral("Informações do sistema"));
    resize(760, 520);
    pagMestre->setTitle(QStringLiteral("Regional"));
    pagMestre->setSubtitle(QStringLiteral("Configurações regionais."));
    cdsRegional = tabelaInfo(this, "cdsRegional");
    auto* fonte = new TKyDataSource(cdsRegional, this);
    auto* l = new QVBoxLayout(pagMestre);
    l->setContentsMargins(8, 64, 8, 8);
    TKyDBGrid* g = grade(pagMestre, fonte);
    g->setObjectName(QStringLiteral("grdRegional"));
    l->addWidget(g);
    // The pages are built here without a connection; FormCreate supplies it later.
    montar(Principal, "pagSQLPrincipal", "SQL principal", "Informações do banco de dados principal.");
    montar(Leitura, "pagSQLLeitura", "SQL leitura", "Informações do banco de dados somente para leitura.");
    pagSQLPrincipal = Principal.pagina;
    pagSQLLeitura = Leitura.pagina;
}

// Defined where KyQuery.h is included, since deleting the queries held by each Pagina needs their
// complete type.
TFInfoSistema::~TFInfoSistema() = default;

// Builds the page of one connection with its three tabs. Only the general tab has a data set from
// the start; the other two sources stay empty until abrir attaches their queries.
void TFInfoSistema::montar(Pagina& p, const char* nome, const char* titulo, const char* subtitulo)
{
    p.pagina = new WizardPage(Assistente);
    p.pagina->setObjectName(QString::fromLatin1(nome));
    // The captions contain accented letters, so they are decoded as UTF-8; the object names are
    // plain ASCII and can use Latin-1.
    p.pagina->setTitle(QString::fromUtf8(titulo));
    p.pagina->setSubtitle(QString::fromUtf8(subtitulo));
    // Information to read: nothing to conclude.
    p.pagina->setVisibleButtons(
        {TKyJvWizardButtonKind::Back, TKyJvWizardButtonKind::Next, TKyJvWizardButtonKind::Cancel});
    p.geral = tabelaInfo(this, "cdsGeral");
    p.fonteGeral = new TKyDataSource(p.geral, this);
    p.fonteVariaveis = new TKyDataSource(nullptr, this);
    p.fonteEstado = new TKyDataSource(nullptr, this);
    auto* abas = new QTabWidget(p.pagina);
    abas->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Abas"));
    abas->addTab(grade(abas, p.fonteGeral), QStringLiteral("Geral"));
    abas->addTab(grade(abas, p.fonteVariaveis), QStringLiteral("Variáveis"));
    abas->addTab(grade(abas, p.fonteEstado), QStringLiteral("Estado"));
    auto* l = new QVBoxLayout(p.pagina);
    l->setContentsMargins(8, 64, 8, 8);
    l->addWidget(abas);
}

void TFInfoSistema::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Must be set before either connection page becomes active, because abrir dereferences this
    // pointer without testing it.
    Principal.conexao = &DM->Connection;
    Leitura.conexao = &DM->ConnectionLeitura;
    preencher(*cdsRegional, ConfiguracoesRegionais(), 55);
    for (Pagina* p : {&Principal, &Leitura})
        preencher(*p->geral, DadosConexao(*p->conexao), 53);
}

// Runs both queries for one page. The lambda attaches the raw pointer to the grid's source and
// returns the owning pointer, which must be kept in the Pagina for as long as the source uses it.
void TFInfoSistema::abrir(Pagina& p)
{
    const auto consulta = [&p](const char* sql, TKyDataSource* fonte) {
        auto q = KyOpenQuery(*p.conexao, QString::fromLatin1(sql));
        // Variable_name and Value are the column names the server gives to both SHOW statements,
        // so one lambda can label either result.
        SetFieldDisplay(*q, QStringLiteral("Variable_name"), QStringLiteral("Nome"), 30, QString());
        SetFieldDisplay(*q, QStringLiteral("Value"), QStringLiteral("Valor"), 54, QString());
        fonte->setDataSet(q.get());
        return q;
    };
    p.variaveis = consulta("SHOW VARIABLES", p.fonteVariaveis);
    p.estado = consulta("SHOW STATUS", p.fonteEstado);
}

// The sources are detached first, so the grids hold no pointer to a query when it is destroyed.
void TFInfoSistema::fechar(Pagina& p)
{
    p.fonteVariaveis->setDataSet(nullptr);
    p.fonteEstado->setDataSet(nullptr);
    p.variaveis.reset();
    p.estado.reset();
}

void TFInfoSistema::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    // Both pages are checked at every change. Going from the main page to the read-only one closes
    // the first and opens the second; returning to the regional page closes whichever was open.
    for (Pagina* p : {&Principal, &Leitura}) {
        if (Assistente->activePage() == p->pagina) {
            // A non-null variaveis marks the page as open, so a repeated notification for the
            // active page does not run the queries again.
            if (!p->variaveis)
                abrir(*p);
        } else if (p->variaveis) {
            fechar(*p);
        }
    }
}

TFInfoSistema* ExibirInfoSistema()
{
    return ShowForm<TFInfoSistema>(nullptr);
}
