#include "uCadTerminalPDV.h"

#include "DataModule.h"
#include "Field.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "TerminalPDV.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QPushButton>
#include <QVBoxLayout>

TformCadTerminalPDV::TformCadTerminalPDV(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("formCadTerminalPDV"));
    setWindowTitle(QStringLiteral("Cadastro e manutenção de terminais ( PDV )"));
    resize(780, 480);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Terminal ( PDV )",
                        .Subtitle = "Cadastro e manutenção do terminal de acesso ao PDV."});

    // The search panel between the navigator and the grid.
    auto* painel = new QWidget(pagMestre);
    painel->setObjectName(QStringLiteral("pnlFiltro"));
    // clang-format off
    MontarControles(painel, {
        {.Kind = ckComboBox, .Name = "cbxFiltro", .Caption = "Filtro", .Width = 15, .Items = {"Terminal", "Numero HD"},
         .Style = csDropDownList, .Default = 0, .Into = &cbxFiltro},
        {.Name = "edtFiltrar", .Caption = "Filtrar", .Width = 30, .Beside = true, .CharCase = ecUpperCase,
         .Into = &edtFiltrar},
        {.Kind = ckButton, .Name = "btnPesquisar", .Caption = "Pesquisar", .Beside = true, .Into = &btnPesquisar},
    });
    // clang-format on
    btnPesquisar->setAutoDefault(false);
    KyConnect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    layMestre->insertWidget(1, painel);
    navMestreLocalizar->setVisible(false);
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
    Grid->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis); };
}

void TformCadTerminalPDV::FormShow()
{
    TFBaseAssDBGrid::FormShow();
    if (!m_preparado) {
        m_preparado = true;
        Preparar();
    }
}

void TformCadTerminalPDV::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "SeccionamentoPDV",
                                   .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = SeccionamentoPDV.Seccionamento_Id ",
                                   .Filter = "SeccionamentoPDV.Id IS NULL",
                                   .Order = "SeccionamentoPDV.DataHoraAtualizacao DESC"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoPDV.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoPDV.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [](Field& f, const QString& texto) {
             GetEvento().SeccionamentoSetText(*f.dataSet(), QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                              texto, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Terminal", .Origin = "SeccionamentoPDV.Terminal", .DataType = ftString, .DisplayLabel = "Terminal",
         .DisplayWidth = 15, .Flags = auditado | ffRequired},
        {.FieldName = "NumeroHD", .Origin = "SeccionamentoPDV.NumeroHD", .DataType = ftString, .DisplayLabel = "N° Série",
         .DisplayWidth = 15, .Flags = auditado | ffRequired},
        {.FieldName = "DataHoraAtualizacao", .Origin = "SeccionamentoPDV.DataHoraAtualizacao", .DataType = ftDateTime,
         .DisplayLabel = "Data hora", .DisplayWidth = 18, .Flags = auditado},
        {.FieldName = "Versao", .Origin = "SeccionamentoPDV.Versao", .DataType = ftString, .DisplayLabel = "Versão",
         .DisplayWidth = 10, .Flags = auditado},
    });
    // clang-format on
    dsMestre->Params().Add(QStringLiteral("Filtrar"));
    // The section's terminal names are unique: another row of the same name in the section refuses the save.
    dsMestre->BeforeUpdate = [this](DataSet& ds, TUpdateKind kind) {
        SqlConnection& c = *dsMestre->Connection();
        const int id = ds.FieldByName("Id").AsInteger();
        if (kind == ukDelete) {
            ExcluirDetalhesTerminal(c, id);
            return;
        }
        if (TerminalDuplicado(c, ds.FieldByName("Seccionamento_Id").AsInteger(), ds.FieldByName("Terminal").AsString(),
                              id))
            RaiseError(QStringLiteral("Registro duplicado."));
    };
    // A terminal with product printers is deleted only when the user confirms.
    dsMestre->BeforeDelete = [this](DataSet& ds) {
        const QString impressora = ImpressoraTerminal(*dsMestre->Connection(), ds.FieldByName("Id").AsInteger());
        if (!impressora.isEmpty()
            && MessageDlgDef(PerguntaExcluirTerminal(impressora), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
            throw EAbort();
    };
    dsMestre->Open();
}

void TformCadTerminalPDV::btnPesquisarClick()
{
    const QString texto = edtFiltrar->Text().trimmed();
    if (texto.isEmpty())
        RaiseControlError(edtFiltrar, QStringLiteral("O Campo \"Filtro\" deve ser preenchido."));
    dsMestre->ParamByName("Filtrar").setValue(texto);
    Filtrar(dsMestre, cbxFiltro->ItemIndex() == 1 ? QStringLiteral("SeccionamentoPDV.NumeroHD = :Filtrar")
                                                  : QStringLiteral("SeccionamentoPDV.Terminal = :Filtrar"));
}

void TformCadTerminalPDV::GridEditButtonClick()
{
    TColumn* coluna = Grid->SelectedColumn();
    if (!coluna || coluna->FieldName() != QLatin1String("Seccionamento_Codigo"))
        return;
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Id"), s.Id);
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Codigo"), s.Codigo);
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Nome"), s.Nome);
}

TformCadTerminalPDV* ExibirFormCadTerminalPDV()
{
    return ShowForm<TformCadTerminalPDV>(nullptr);
}
