/*
 * Supplies the shared part of screens that keep a master record and a list of members. The
 * constructor creates the member data set, MontarPaginaItem builds its page, and FormCreate links
 * both pages to their data sets. A derived class has to call MontarPaginaItem before FormCreate
 * runs, because the links and the AfterOpen handler use the page and grid it creates.
 */
#include "uCadGrupo.h"

#include "KyDBGrid.h"
#include "KyMessages.h"
#include "SqlTransaction.h"

#include <QStyle>

TFCadGrupo::TFCadGrupo(const char* CampoGrupo, const char* CampoCodigo, QWidget* AOwner)
    : TFBaseAssDBMap(AOwner), FCampoCodigo(QString::fromLatin1(CampoCodigo))
{
    // CampoGrupo is the member column that ties each row to the current group.
    dsItem = CriarDetalhe("Item", dtsItem, QString::fromLatin1(CampoGrupo));
    dsItem->setRefreshType(rtAll);
    dsItem->AfterOpen = [this](DataSet&) { grdItem->SetButtonStyle(FCampoCodigo, cbsEllipsis); };
}

void TFCadGrupo::grdItemEditButtonClick()
{
    const Field* campo = grdItem->SelectedField();
    if (campo && campo->FieldName().compare(FCampoCodigo, Qt::CaseInsensitive) == 0)
        EscolherItem();
}

WizardPage* TFCadGrupo::MontarPaginaItem(const char* Nome, const char* Titulo, const char* SubTitulo,
                                         std::vector<TKyLayoutRow> Antes)
{
    // The navigator and the grid are appended after the caller's rows, which is what places those
    // rows above them.
    Antes.push_back({.Kind = ckNavigator,
                     .Name = "navItem",
                     .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                     .Into = &navItem});
    Antes.push_back({.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem});
    pagItem = MontarPagina(
        this, {.Name = Nome, .Title = Titulo, .Subtitle = SubTitulo, .Source = dtsItem, .Rows = std::move(Antes)});
    navItemLimpar = navItem->AddButton(QStringLiteral("navItemLimpar"), QStringLiteral("Limpar"),
                                       style()->standardIcon(QStyle::SP_TrashIcon));
    navItemLimpar->OnClick = [this](QObject*) { navItemLimparClick(); };
    grdItem->OnEditButtonClick = [this](TDBGrid&) { grdItemEditButtonClick(); };
    return pagItem;
}

void TFCadGrupo::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // Members are opened and closed with their page; the master above is only posted.
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadGrupo::navItemLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    SqlTransaction tx(*dsItem->Connection());
    // The commit is inside the try as well, so a failed commit is also rolled back, and the
    // rethrow passes the original error on to the caller.
    try {
        ExcluirTudo({dsItem});
        tx.commit();
    } catch (...) {
        tx.rollback();
        // The grid shows what the database kept: every member.
        if (dsItem->Active())
            dsItem->ReOpen();
        throw;
    }
}
