/*
 * Lets the user tick poles of one commercial cell and turns the ticks into a comma-separated list
 * of ids. ExecutarPoloSeccionamentoDlg creates the form, sets the cell, loads the poles and shows
 * the form modally, in that order, because the load reads the cell. The in-memory dataset cdsDados
 * is the shared state: CarregarPolos fills it, the grid and the two bar buttons change its Selecao
 * field, and the finish handler walks it to build FListaPolo_Id. The caller's string changes only
 * when the form closes with OK.
 */
#include "uPoloSeccionamentoDlg.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KywwDBNavigator.h"

#include <QStyle>
#include <QVBoxLayout>

#include <memory>

TFPoloSeccionamentoDlg::TFPoloSeccionamentoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FPoloSeccionamentoDlg"));
    setWindowTitle(QStringLiteral("Selecionar polo"));
    resize(409, 331);

    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(
        QStringLiteral("Escolha um dos polos disponíveis para a CEEM desejada e clique em Concluir."));
    pagMestre->header()->setShowDivider(false);
    Assistente->button(K::Finish)->setText(QStringLiteral("&Concluir"));
    // Finish is the one wizard button shown, so giving up means closing the window, which leaves
    // the caller's list as it was.
    pagMestre->setVisibleButtons({K::Finish});

    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    dtsDados = new TKyDataSource(cdsDados, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));

    auto* layout = new QVBoxLayout(pagMestre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Only the two custom buttons of the bar show.
    navPrincipal = new TKywwDBNavigator(pagMestre);
    navPrincipal->setObjectName(QStringLiteral("navPrincipal"));
    navPrincipal->setFixedHeight(44);
    // This must run before the two AddButton calls below: run after them, it would hide the custom
    // buttons too.
    for (int i = 0; i < navPrincipal->ButtonCount(); ++i)
        navPrincipal->Buttons(i)->setVisible(false);
    navMarcarTodos = navPrincipal->AddButton(QStringLiteral("navMarcarTodos"), QStringLiteral("Marcar todos"),
                                             style()->standardIcon(QStyle::SP_DialogApplyButton));
    navDesmarcarTodos = navPrincipal->AddButton(QStringLiteral("navDesmarcarTodos"), QStringLiteral("Desmarcar todos"),
                                                style()->standardIcon(QStyle::SP_DialogDiscardButton));
    for (TKywwNavButton* b : {navMarcarTodos, navDesmarcarTodos})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navMarcarTodos->OnClick = [this](QObject*) { navMarcarTodosClick(); };
    navDesmarcarTodos->OnClick = [this](QObject*) { navDesmarcarTodosClick(); };
    navPrincipal->setDataSource(dtsDados);
    layout->addWidget(navPrincipal);

    grdPrincipal = new TKyDBGrid(pagMestre);
    grdPrincipal->setObjectName(QStringLiteral("grdPrincipal"));
    // A pick list: the user ticks poles, and adds, removes or retypes none.
    grdPrincipal->setExOptions(grdPrincipal->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    grdPrincipal->setDataSource(dtsDados);
    layout->addWidget(grdPrincipal, 1);
    setActiveControl(grdPrincipal);

    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
}

void TFPoloSeccionamentoDlg::FormCreate()
{
    TFBaseDlg::FormCreate();
    // The cell starts at 0, so whoever opens the form has to set it after creation and before
    // CarregarPolos.
    FCEEM_Id = 0;
    FListaPolo_Id.clear();
    // The grid is told by field name to treat Selecao as a boolean. The name is registered here
    // although the dataset gets its fields later, in CarregarPolos.
    grdPrincipal->setBooleanFields(grdPrincipal->BooleanFields() << QStringLiteral("Selecao"));
}

void TFPoloSeccionamentoDlg::CarregarPolos()
{
    // A second load finds the dataset open and drops just its rows. The field definitions,
    // captions and read-only marks made on the first load are kept, and defining them again would
    // repeat that work.
    if (cdsDados->Active()) {
        cdsDados->EmptyDataSet();
    } else {
        cdsDados->FieldDefs().Clear();
        cdsDados->FieldDefs().Add(QStringLiteral("Selecao"), ftBoolean);
        cdsDados->FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        cdsDados->FieldDefs().Add(QStringLiteral("Descricao"), ftString, 50);
        cdsDados->CreateDataSet();
        SetFieldDisplay(*cdsDados, QStringLiteral("Selecao"), QStringLiteral(" "), 2, QString());
        SetFieldDisplay(*cdsDados, QStringLiteral("Id"), QStringLiteral("Ident."), 7, QString());
        SetFieldDisplay(*cdsDados, QStringLiteral("Descricao"), QStringLiteral("Descrição"), 50, QString());
        // The list hands back the ids it shows: only the tick is the user's.
        cdsDados->FieldByName("Id").setReadOnly(true);
        cdsDados->FieldByName("Descricao").setReadOnly(true);
    }

    // The cell id travels as a bound value. The statement has no ORDER BY, so the poles appear,
    // and are later joined, in the order the database returns them.
    auto qry = KyOpenQuery(DM->Connection, QStringLiteral("SELECT Id, Descricao FROM Polo WHERE CEEM_Id = :Id"),
                           {{"Id", FCEEM_Id}});

    // Controls stay as they are while the records are walked, and follow again at the end.
    const DisabledControls quiet(*cdsDados);
    // The field references are looked up once and reused for each row; both datasets stay open
    // during the loop, so they remain valid.
    Field& selecao = cdsDados->FieldByName("Selecao");
    Field& id = cdsDados->FieldByName("Id");
    Field& descricao = cdsDados->FieldByName("Descricao");
    const Field& qryId = qry->FieldByName("Id");
    const Field& qryDescricao = qry->FieldByName("Descricao");
    while (!qry->Eof()) {
        cdsDados->Append();
        selecao.setAsBoolean(true);
        // Id and Descricao were made read-only above, hence ForceValue here, while the tick is set
        // through its field in the plain way.
        cdsDados->ForceValue(id.FieldName(), qryId.Value());
        cdsDados->ForceValue(descricao.FieldName(), qryDescricao.Value());
        cdsDados->Post();
        qry->Next();
    }
    cdsDados->First();
}

// Sets the tick of each record to the given value by walking the dataset from first to last. Both
// bar buttons come here and differ only in the value passed.
void TFPoloSeccionamentoDlg::marcarTodos(bool selecao)
{
    if (!cdsDados->Active())
        return;
    // The guards are destroyed in reverse order of declaration, so the cursor is restored while
    // the controls are still disabled and the grid does not follow the walk.
    const DisabledControls quiet(*cdsDados);
    // A tick still being edited counts as posted, as leaving the record would post it.
    cdsDados->CheckBrowseMode();
    // The walk ends on the record that post left current.
    const DisabledControls cursor(*cdsDados, DisabledControls::RestoreCursor);
    Field& campo = cdsDados->FieldByName("Selecao");
    cdsDados->First();
    while (!cdsDados->Eof()) {
        cdsDados->Edit();
        campo.setAsBoolean(selecao);
        cdsDados->Post();
        cdsDados->Next();
    }
}

void TFPoloSeccionamentoDlg::navMarcarTodosClick()
{
    marcarTodos(true);
}

void TFPoloSeccionamentoDlg::navDesmarcarTodosClick()
{
    marcarTodos(false);
}

void TFPoloSeccionamentoDlg::AssistenteFinishButtonClick()
{
    // An unopened or empty list is refused before anything is changed, so an earlier FListaPolo_Id
    // survives the error.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // This has to come before the walk, which reads the ticks from the dataset's records and not
    // from the grid.
    SalvarTudo({cdsDados});
    // Built afresh, so a second Concluir gives the same list and not the first one twice.
    QString lista;
    const DisabledControls quiet(*cdsDados);
    const Field& selecao = cdsDados->FieldByName("Selecao");
    const Field& id = cdsDados->FieldByName("Id");
    cdsDados->First();
    while (!cdsDados->Eof()) {
        // With poles 3, 7 and 9 and 7 unticked, the list grows from "3" to "3,9". With no pole
        // ticked it stays empty, and the dialog still finishes.
        if (selecao.AsBoolean())
            lista = ConcatSep(lista, QStringLiteral(","), id.AsString());
        cdsDados->Next();
    }
    // Assigned after the whole walk, so an error halfway leaves the previous result and not a
    // partial list.
    FListaPolo_Id = lista;
}

void ExecutarPoloSeccionamentoDlg(int CEEM_Id, QString& ListaPolo_Id)
{
    std::unique_ptr<TFPoloSeccionamentoDlg> dlg(CreateForm<TFPoloSeccionamentoDlg>());
    // FormCreate zeroes the cell and CarregarPolos reads it, so the assignment belongs between
    // creation and load.
    dlg->FCEEM_Id = CEEM_Id;
    dlg->CarregarPolos();
    if (dlg->ShowModal() == mrOk)
        ListaPolo_Id = dlg->FListaPolo_Id;
}
