/*
 * Shows which active users and profiles hold a right to one chosen menu item or action, and
 * exports the rows. The first page picks the kind of entry and then the entry; changing the kind
 * refills m_entradas and the combo together. Moving forward runs Consultar, which translates the
 * chosen caption into a component name through m_entradas and queries by it. The form owns the
 * result in m_resultado, and the grid reads it through dtsResultado.
 */
#include "uRelPermissoes.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyUserControl.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMenuBar>
#include <QVBoxLayout>

TFRelPermissoes::TFRelPermissoes(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPermissoes"));
    setWindowTitle(QStringLiteral("Consultar permissões de usuário"));
    resize(760, 520);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em avançar."));
    cbxTipo = new QComboBox(pagMestre);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    cbxTipo->addItems({QStringLiteral("Ações"), QStringLiteral("Itens do Menu")});
    // Set before the signal is connected, so PreencherLista does not run while the form is half
    // built; the constructor calls it once as its last step.
    cbxTipo->setCurrentIndex(1);
    cbxLista = new QComboBox(pagMestre);
    cbxLista->setObjectName(QStringLiteral("cbxLista"));
    auto* form = new QFormLayout(pagMestre);
    form->setContentsMargins(16, 70, 16, 8);
    form->addRow(QStringLiteral("Tipo"), cbxTipo);
    form->addRow(QStringLiteral("Lista"), cbxLista);
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, [this] { PreencherLista(); });

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado encontrado pela consulta."));
    dtsResultado = new TKyDataSource(nullptr, this);
    navResultado = new TKywwDBNavigator(pagResultado);
    navResultado->setObjectName(QStringLiteral("navResultado"));
    // Hides the built-in buttons by walking the enumeration from nbsFirst to nbsRefresh inclusive,
    // so it depends on the order of those values. The export button is added afterwards and stays
    // visible.
    for (int s = nbsFirst; s <= nbsRefresh; ++s)
        navResultado->Button(TKywwNavButtonStyle(s))->setVisible(false);
    navResultadoExportar = navResultado->AddButton(QStringLiteral("navResultadoExportar"), QStringLiteral("&Exportar"));
    navResultadoExportar->OnClick = [this](QObject*) { Exportar(); };
    grdResultado = new TKyDBGrid(pagResultado);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setReadOnly(true);
    grdResultado->setExOptions(grdResultado->ExOptions().with(dgAutoColWidths, false));
    grdResultado->setDataSource(dtsResultado);
    auto* l = new QVBoxLayout(pagResultado);
    l->setContentsMargins(8, 64, 8, 8);
    l->addWidget(navResultado);
    l->addWidget(grdResultado, 1);
    PreencherLista();
}

// Defined where the query type is complete, as destroying m_resultado requires.
TFRelPermissoes::~TFRelPermissoes() = default;

// Index 0 lists the actions and any other index the main menu. Entries are cleared first, so a
// source that is unavailable gives an empty list instead of the previous kind's entries.
void TFRelPermissoes::PreencherLista()
{
    m_entradas.clear();
    if (cbxTipo->currentIndex() == 0) {
        if (DM)
            m_entradas = EntradasAcoes(DM->ActionList.Actions());
    } else if (TKyUserControl* c = UserControl(); c && c->MainMenu()) {
        m_entradas = EntradasMenu(*c->MainMenu());
    }
    // The error is only for having neither source: a missing menu is accepted while there are
    // actions, and missing actions while there is a menu. The constructor calls this method too,
    // so with neither source the form cannot be created.
    const bool semMenu = !UserControl() || !UserControl()->MainMenu();
    if (semMenu && (!DM || DM->ActionList.Actions().isEmpty()))
        RaiseError(QStringLiteral("Aplicação não possui menu no Form principal e não foi atribuido um "
                                  "Actionlist/ActionManager/ActionMainManuBar !"));
    cbxLista->clear();
    for (const TEntradaPermissao& e : m_entradas)
        cbxLista->addItem(e.Texto);
    // Adding the first item to an empty combo box selects it. Clearing the selection forces a
    // deliberate choice, which Consultar checks by refusing a negative index.
    cbxLista->setCurrentIndex(-1);
}

void TFRelPermissoes::Consultar()
{
    const QString embranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    // Tipo is checked before Lista because the entries of the second depend on the first.
    if (cbxTipo->currentIndex() < 0)
        RaiseControlErrorFmt(cbxTipo, embranco, {QStringLiteral("Tipo")});
    if (cbxLista->currentIndex() < 0)
        RaiseControlErrorFmt(cbxLista, embranco, {QStringLiteral("Lista")});
    // Searched by caption, not by position, so among entries with equal captions the first one's
    // component name is used.
    const QString nome = NomeDaEntrada(m_entradas, cbxLista->currentText());
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    auto q = BuscarPermissoes(DM->Connection, nome);
    // The wait window closes before the empty check, so it does not remain beside the error. That
    // error leaves the previous result in place.
    espera.Close();
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    SetFieldDisplay(*q, QStringLiteral("IDUser"), QStringLiteral("Usuário Id"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("ObjName"), QStringLiteral("Menu"), 40, QString());
    SetFieldDisplay(*q, QStringLiteral("Nome"), QStringLiteral("Nome Usuário"), 45, QString());
    SetFieldDisplay(*q, QStringLiteral("Login"), QStringLiteral("Login"), 45, QString());
    q->FieldByName("Modulo").setVisible(false);
    // The grid's source is switched to the new query first; the assignment below then destroys the
    // old one, which nothing shows any longer.
    dtsResultado->setDataSet(q.get());
    m_resultado = std::move(q);
}

void TFRelPermissoes::Exportar()
{
    // The grid is what gets exported, so the rows are those of the last successful Consultar; no
    // query is run again.
    KyExportarGrade(*grdResultado,
                    {.Filter = KyExportFilterXls(), .DefaultExt = QStringLiteral("xls"), .FileName = QString()});
}

void TFRelPermissoes::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Queries only on the way forward, and before the base handler, which is not reached when
    // Consultar raises an error.
    if (Assistente->activePage() == pagMestre && ToPage == pagResultado)
        Consultar();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

void TFRelPermissoes::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
}

TFRelPermissoes* ExibirRelPermissoes()
{
    return ShowForm<TFRelPermissoes>(nullptr);
}
