/*
 * Edits one resource through controls bound to the caller's dataset, so what is typed or picked
 * lands directly in its current row. Each code has two ways in, a search button or typing and
 * leaving the edit, and both end by forcing the id, code and name of the same item into the row.
 * The four section roles share one pair of methods, which build field names from the role's name.
 * On OK the close query checks the codes again before posting; any other result cancels the edit.
 */
#include "uLinhaRecursoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <memory>

namespace {

// The role name doubles as the prefix of field and control names: "Origem" yields Origem_Id,
// Origem_Codigo and Origem_Nome in the dataset and edtOrigem_Codigo on the page. Renaming a role
// here therefore changes the fields that are read and written. The table's order is also the order
// of the rows on the page and of the checks on OK.
const struct {
    const char* Papel;
    TKyDBComboEdit* TFLinhaRecursoDlg::*Codigo;
} Papeis[] = {{"Origem", &TFLinhaRecursoDlg::edtOrigem_Codigo},
              {"Destino", &TFLinhaRecursoDlg::edtDestino_Codigo},
              {"Embarque", &TFLinhaRecursoDlg::edtEmbarque_Codigo},
              {"Desembarque", &TFLinhaRecursoDlg::edtDesembarque_Codigo}};

} // namespace

TFLinhaRecursoDlg::TFLinhaRecursoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FLinhaRecursoDlg"));
    setWindowTitle(QStringLiteral("Recurso"));
    resize(360, 387);
    DataSource = new TKyDataSource(this);
    DataSource->setObjectName(QStringLiteral("DataSource"));
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckComboEdit,
         .Name = "edtLinha_Codigo",
         .Field = "Linha_Codigo",
         .Caption = "Linha",
         .Width = 8,
         .OnButtonClick = [this](QObject*) { BuscarLinha(); },
         .StrZero = 5,
         .OnExit = [this](QObject*) { ValidarLinha(); },
         .Into = &edtLinha_Codigo},
        {.Kind = ckEdit,
         .Name = "edtLinha_Descricao",
         .Field = "Linha_Descricao",
         .Beside = true,
         .ReadOnly = true,
         .TabStop = false},
    };
    // The names of the controls and fields of each role, kept for the table's pointers.
    static std::vector<QByteArray> nomes;
    // Built on the first construction and reused by later dialogs. The layout rows keep plain char
    // pointers into these byte arrays, so the names may not be local to the loop below.
    if (nomes.empty())
        for (const auto& p : Papeis)
            for (const char* s : {"edt%1_Codigo", "%1_Codigo", "edt%1_Nome", "%1_Nome"})
                nomes.push_back(QString::fromLatin1(s).arg(QString::fromLatin1(p.Papel)).toLatin1());
    // Index of the current role's first name. Each role owns four consecutive names, so Origem
    // uses 0 to 3, Destino 4 to 7 and Desembarque 12 to 15.
    std::size_t n = 0;
    for (const auto& [p, codigo] : Papeis) {
        const QString papel = QString::fromLatin1(p);
        // The lambdas take the role by value because they run long after this loop variable is
        // gone. Into receives the address of the dialog's own member, reached through the table's
        // member pointer.
        linhas.push_back({.Kind = ckComboEdit,
                          .Name = nomes[n].constData(),
                          .Field = nomes[n + 1].constData(),
                          .Caption = p,
                          .Width = 8,
                          .OnButtonClick = [this, papel](QObject*) { BuscarSecao(papel); },
                          .StrZero = 4,
                          .OnExit = [this, papel](QObject*) { ValidarSecao(papel); },
                          .Into = &(this->*codigo)});
        linhas.push_back({.Kind = ckEdit,
                          .Name = nomes[n + 2].constData(),
                          .Field = nomes[n + 3].constData(),
                          .Beside = true,
                          .ReadOnly = true,
                          .TabStop = false});
        n += 4;
    }
    linhas.push_back({.Kind = ckComboBox,
                      .Name = "cbxTipoTarifa",
                      .Field = "TipoTarifa",
                      .Caption = "Tipo de tarifa",
                      .Width = 12,
                      .Items = {"Cheia", "Líquida"},
                      .Style = csDropDownList});
    linhas.push_back({.Kind = ckComboBox,
                      .Name = "cbxAtivo",
                      .Field = "Ativo",
                      .Caption = "Ativo?",
                      .Width = 8,
                      .Items = {"Sim", "Não"},
                      .Style = csDropDownList});
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Recurso",
                        .Subtitle = "Informe os parâmetros para composição do recurso.",
                        .Source = DataSource,
                        .Rows = linhas});
    // Has to follow MontarPagina, which is what fills edtOrigem_Codigo.
    setActiveControl(edtOrigem_Codigo);
}

// Matches the exact role name; a name outside the table gives null.
TKyDBComboEdit* TFLinhaRecursoDlg::CodigoDoPapel(const QString& Papel) const
{
    for (const auto& p : Papeis)
        if (Papel == QLatin1String(p.Papel))
            return this->*p.Codigo;
    return nullptr;
}

TKyZDataSet* TFLinhaRecursoDlg::DataSet() const
{
    return qobject_cast<TKyZDataSet*>(DataSource->DataSet());
}

void TFLinhaRecursoDlg::ValidarLinha()
{
    TKyZDataSet* ds = DataSet();
    TKyDBComboEdit* edit = edtLinha_Codigo;
    // A read-only or disabled edit means that the line is fixed for this resource, so the row is
    // left alone.
    if (!ds || !ds->IsEditing() || edit->ReadOnly() || !edit->isEnabled())
        return;
    const QString codigo = edit->Text().trimmed();
    if (codigo.isEmpty())
        return;
    // The left joins keep a line that lacks an end section, and IFNULL stops CONCAT from turning
    // the whole description into NULL: with no destination, "Centro" gives "Centro x ".
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Linha.Id, CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, '')) AS Descricao
          FROM Linha
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Codigo = :Codigo)"),
                         {{"Codigo", codigo}});
    // The focus moves first because raising the error leaves the method. When called from the
    // close query, the error also keeps the row from being posted.
    if (q->IsEmpty()) {
        edit->setFocus();
        RaiseError(QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(codigo));
    }
    // The three fields are written together so that the id which is saved agrees with the code and
    // description on screen.
    ds->ForceValue(QStringLiteral("Linha_Id"), q->FieldByName("Id").Value());
    ds->ForceValue(QStringLiteral("Linha_Codigo"), Variant(codigo));
    ds->ForceValue(QStringLiteral("Linha_Descricao"), q->FieldByName("Descricao").Value());
}

void TFLinhaRecursoDlg::ValidarSecao(const QString& Papel)
{
    TKyZDataSet* ds = DataSet();
    TKyDBComboEdit* edit = CodigoDoPapel(Papel);
    if (!ds || !ds->IsEditing() || !edit->isEnabled())
        return;
    const QString codigo = edit->Text().trimmed();
    if (codigo.isEmpty())
        return;
    // Unlike the line, an unknown section raises no error here: the typed code is stored with
    // whatever id and name the lookups return.
    ds->ForceValue(Papel + QStringLiteral("_Id"), Variant(DM->Seccionamento_Id(codigo)));
    ds->ForceValue(Papel + QStringLiteral("_Codigo"), Variant(codigo));
    ds->ForceValue(Papel + QStringLiteral("_Nome"), Variant(DM->Seccionamento_Nome(codigo, false)));
}

void TFLinhaRecursoDlg::BuscarLinha()
{
    // Giving up the search returns before EnsureEditing, so the row is neither put in edit nor
    // changed.
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    TKyZDataSet* ds = DataSet();
    ds->EnsureEditing();
    ds->ForceValue(QStringLiteral("Linha_Id"), Variant(l.Id));
    ds->ForceValue(QStringLiteral("Linha_Codigo"), Variant(l.Codigo));
    ds->ForceValue(QStringLiteral("Linha_Descricao"), Variant(l.Descricao));
}

void TFLinhaRecursoDlg::BuscarSecao(const QString& Papel)
{
    TKyZDataSet* ds = DataSet();
    TSeccionamento s;
    // The search is given the line held in the row, so the sections offered depend on the line
    // having been filled in first.
    if (!GetBusca().SeccionamentoLinha(s, ds->FieldByName("Linha_Id").AsInteger()))
        return;
    ds->EnsureEditing();
    ds->ForceValue(Papel + QStringLiteral("_Id"), Variant(s.Id));
    ds->ForceValue(Papel + QStringLiteral("_Codigo"), Variant(s.Codigo));
    ds->ForceValue(Papel + QStringLiteral("_Nome"), Variant(s.Nome));
}

void TFLinhaRecursoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    TKyZDataSet* ds = DataSet();
    if (!CanClose || !ds)
        return;
    // Closing without OK drops the pending edit here and skips the checks, so a wrong code cannot
    // stop the user from leaving.
    if (ModalResult() != mrOk) {
        if (ds->IsEditing())
            ds->Cancel();
        return;
    }
    // Repeats the exit checks, because OK may come before the exit handler of the last edit has
    // run. They must precede Post, which would otherwise save the ids of the earlier codes.
    ValidarLinha();
    for (const auto& p : Papeis)
        ValidarSecao(QString::fromLatin1(p.Papel));
    ds->Post();
    ds->Refresh();
}

void ExecutarLinhaRecursoDlg(TKyZDataSet* DataSet)
{
    std::unique_ptr<TFLinhaRecursoDlg> dlg(CreateForm<TFLinhaRecursoDlg>());
    dlg->DataSource->setDataSet(DataSet);
    // The state is read before the dialog opens. An existing row has all five codes locked; a new
    // row has them open, except that a line code already filled in by the caller stays locked.
    const bool editando = DataSet->State() == TDataSetState::dsEdit;
    for (TKyDBComboEdit* e : {dlg->edtLinha_Codigo, dlg->edtOrigem_Codigo, dlg->edtDestino_Codigo,
                              dlg->edtEmbarque_Codigo, dlg->edtDesembarque_Codigo})
        e->setEnabled(!editando);
    if (!editando)
        dlg->edtLinha_Codigo->setEnabled(DataSet->FieldByName("Linha_Codigo").IsNull());
    // The close query normally cancels already; the IsEditing test keeps this from cancelling a
    // second time.
    if (dlg->ShowModal() != mrOk && DataSet->IsEditing())
        DataSet->Cancel();
}
