/*
 * Builds and runs the dialog that previews manual fares changed by a percentage and passes them to
 * the calling form's cdsTarifa. The constructor lays out the controls and ties each category code
 * to its lookup, FormShow copies the caller's filter into read-only edits, the calculate handler
 * gathers the inputs into a TParamGeracao that fills cds, and Ok hands cds to
 * AplicarPreviaGeracao. The calling form must be set before ShowModal, since all steps after
 * creation lean on its filter or its dataset. The target's prefix id sits in a member rather than
 * a control and is written by the code lookup.
 */
#include "uGerarTarifaManualDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyAmpulheta.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uCadTarifaManual.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QToolButton>

#include <memory>

namespace {

// The vehicle type of the line: its description and the line's prefix for it (the regulator's
// prefix when present, else the line's own); the first the database returns.
struct TCategoriaLinha {
    QString Descricao;
    int Prefixo_Id = 0;
    QString Prefixo;
};

// Goes from the vehicle type through the authority's vehicle to the line's prefixes, so a type
// that exists but has no prefix on that line gives nullopt, just like an unknown id.
std::optional<TCategoriaLinha> categoriaDaLinha(int TipoVeiculo_Id, const QString& Linha_Codigo)
{
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT TipoVeiculo.Descricao_Empresa, PrefixoLinha.Id AS Prefixo_Id,
               IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo) AS Prefixo_Descricao
          FROM TipoVeiculo
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.TipoVeiculo_Id = TipoVeiculo.Id
          JOIN PrefixoLinha ON PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
          JOIN Linha ON Linha.Id = PrefixoLinha.Linha_Id
         WHERE TipoVeiculo.Id = :TipoVeiculo_Id AND Linha.Codigo = :Linha_Codigo
         LIMIT 1)"),
                         {{"TipoVeiculo_Id", TipoVeiculo_Id}, {"Linha_Codigo", Linha_Codigo}});
    if (q->IsEmpty())
        return std::nullopt;
    // Read by position: the order of the SELECT list and of the struct's members must stay in
    // step.
    return TCategoriaLinha{q->FieldAt(0).AsString(), q->FieldAt(1).AsInteger(), q->FieldAt(2).AsString()};
}

// A read-only edit the user cannot reach with Tab.
void somenteLeitura(TKyEdit* e)
{
    e->setReadOnly(true);
    // Set on the composite control and on its inner editor, as each has a focus policy of its own.
    // Qt::NoFocus refuses focus by mouse click as well as by Tab.
    e->setFocusPolicy(Qt::NoFocus);
    e->Editor()->setFocusPolicy(Qt::NoFocus);
}

// A category picked: with the filter's line empty among every vehicle type, else among the line's.
bool escolherCategoria(const QString& linha, TTipoVeiculoLinha& escolha)
{
    // Without a line there is no prefix to offer: just the vehicle type is filled, and the prefix
    // members of escolha keep what the caller had in them. A cancelled search leaves escolha
    // untouched.
    if (linha.isEmpty()) {
        TTipoVeiculo t;
        if (!GetBusca().TipoVeiculo(t, false))
            return false;
        escolha.TipoVeiculo = t;
        return true;
    }
    return GetBusca().TipoVeiculoLinha(escolha, linha);
}

} // namespace

TFGerarTarifaManualDlg::TFGerarTarifaManualDlg(QWidget* AOwner) : TFBaseGeraCoeficienteTarifaDlg(AOwner)
{
    setObjectName(QStringLiteral("FGerarTarifaManualDlg"));
    setWindowTitle(QStringLiteral("Importação e reajuste de tarifas manuais conforme vigência"));
    resize(823, 501);
    pagMestre->setTitle(QStringLiteral("Tarifação manual"));
    pagMestre->setSubtitle(
        QStringLiteral("Importa e reajusta os registros de tarifa manual a partir de uma vigência."));
    CalcularClick = [this] { btnCalcularClick(); };

    // The table's filter above the inherited row, the adjustment's options below it.
    // clang-format off
    MontarControles(pnlAcima, {
        {.Name = "edtEmpresa", .Caption = "Empresa", .Stretch = 2, .Into = &edtEmpresa},
        {.Name = "edtLinha", .Caption = "Linha", .Stretch = 0, .Beside = true, .Into = &edtLinha},
        {.Name = "edtTipoVeiculo", .Caption = "Tipo de veículo", .Stretch = 0, .Beside = true,
         .Into = &edtTipoVeiculo},
        {.Name = "edtOrigemDestino", .Caption = "Origem x Destino", .Stretch = 3, .Beside = true,
         .Into = &edtOrigemDestino},
    });
    // The order of the Items is part of the logic: btnCalcularClick takes index 1 of the
    // adjustment type as a reduction, and Sentido() casts the direction's index straight to its
    // enum.
    MontarControles(pnlAbaixo, JuntarLinhas({
        {{.Kind = ckComboBox, .Name = "edtTipoReajuste", .Caption = "Tipo de reajuste", .Stretch = 0,
          .Items = {"Acréscimo", "Redução"}, .Style = csDropDownList, .Default = 0, .Into = &edtTipoReajuste},
         {.Kind = ckComboBox, .Name = "edtSentido", .Caption = "Sentido", .Stretch = 0, .Beside = true,
          .Items = {"Ida", "Volta", "Ambos"}, .Style = csDropDownList, .Default = 2, .Into = &edtSentido},
         {.Kind = ckCheckBox, .Name = "chkAplicarReajusteReferenciais",
          .Caption = "Aplicar reajuste em tarifas referenciais também", .Stretch = 0, .Beside = true,
          .Into = &chkAplicarReajusteReferenciais}},
        LinhasCodigoNome({.Name = "edtTipoVeiculoOrigem_Id", .Caption = "Categoria base", .Width = 6,
                          .DataType = dtInteger, .Into = &edtTipoVeiculoOrigem_Id},
                         "edtTipoVeiculoOrigem_Descricao", &edtTipoVeiculoOrigem_Descricao),
        LinhasCodigoNome({.Name = "edtTipoVeiculoDestino_Id", .Caption = "Aplicar na categoria", .Width = 6,
                          .Beside = true, .DataType = dtInteger, .Into = &edtTipoVeiculoDestino_Id},
                         "edtTipoVeiculoDestino_Descricao", &edtTipoVeiculoDestino_Descricao),
        {{.Name = "edtTipoVeiculoDestino_Prefixo", .Caption = "Prefixo", .Width = 12, .Beside = true,
          .Into = &edtTipoVeiculoDestino_Prefixo}},
    }));
    MontarControles(pnlRodape, {
        {.Kind = ckLabel, .Name = "lblVerificaTarifa",
         .Caption = "Este recurso verifica a existência de tarifa manual na linha indicada."},
        {.Kind = ckLabel, .Name = "lblAplicaCategoria",
         .Caption = "A tarifa manual existente em uma determinada categoria, poderá ser aplicada a uma nova "
                    "categoria, a qual deverá ser indicada acima."},
    });
    // clang-format on
    // A category of the filter's line (any vehicle type without one): its description, and for the
    // category applied its prefix, whose id is kept.
    const auto categoria = [this](const Variant& Id) -> std::optional<QStringList> {
        // The line's code is read at each lookup, not captured here, because the calling form is
        // still null while the constructor runs.
        const auto c = categoriaDaLinha(Id.toInt(), FFormCadTarifaManual->edtLinha_Codigo->Text());
        if (!c)
            return std::nullopt;
        // The order matters to both bindings below: the base category shows the first entry, the
        // target shows the first two, and the third, the prefix id, is picked up by Achado.
        return QStringList{c->Descricao, c->Prefixo, QString::number(c->Prefixo_Id)};
    };
    const auto escolher = [this]() -> std::optional<TKyEscolhaCodigo> {
        TTipoVeiculoLinha t;
        if (!escolherCategoria(FFormCadTarifaManual->edtLinha_Codigo->Text(), t))
            return std::nullopt;
        // Same three entries in the same order as the typed lookup above, so a picked category and
        // a typed one fill the same edits.
        return TKyEscolhaCodigo{t.TipoVeiculo.Id, {t.TipoVeiculo.Descricao, t.Prefixo, QString::number(t.Prefixo_Id)}};
    };
    LigarCodigo(edtTipoVeiculoOrigem_Id, {edtTipoVeiculoOrigem_Descricao}, {.Procurar = categoria, .Buscar = escolher});
    LigarCodigo(edtTipoVeiculoDestino_Id, {edtTipoVeiculoDestino_Descricao, edtTipoVeiculoDestino_Prefixo},
                {.Procurar = categoria, .Buscar = escolher, .Achado = [this](const QStringList& Colunas) {
                     // QStringList::value gives an empty string when there is no third entry, and
                     // toInt turns that into 0, the mark for no prefix.
                     FTipoVeiculoDestino_Prefixo_Id = Colunas.value(2).toInt();
                 }});
    for (TKyEdit* e : {edtEmpresa, edtLinha, edtTipoVeiculo, edtOrigemDestino, edtTipoVeiculoDestino_Prefixo})
        somenteLeitura(e);
    // No minus sign among the characters: a reduction is chosen in edtTipoReajuste, and
    // btnCalcularClick applies the sign.
    edtReajuste->setValidChars(QStringLiteral("0123456789,"));

    grdCoeficiente->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
        Field* campo = coluna.Field();
        // Selected cells keep the grid's selection colours, and a cell without a field or a data
        // row has no preview colour to look up.
        if (!campo || !cds->Active() || cel.row < 0 || grade.ShowSelection(estado))
            return;
        const QColor cor = CorPreviaGeracao(*cds, cel.row, campo->FieldName());
        if (!cor.isValid())
            return;
        cel.fontColor = cor;
        grade.DefaultDrawColumnCell(cel, coluna, estado);
    };
}

void TFGerarTarifaManualDlg::FormCreate()
{
    TFBaseGeraCoeficienteTarifaDlg::FormCreate();
    CentrarNaAreaDeTrabalho(this);
    Preparar();
    AtualizarControles();
}

void TFGerarTarifaManualDlg::Preparar()
{
    TFBaseGeraCoeficienteTarifaDlg::Preparar();
    // Gives cds the structure that the calculation fills and the close handler reads, so it has to
    // be in place before either runs.
    PrepararCdsPreviaGeracao(*cds);
}

void TFGerarTarifaManualDlg::FormShow()
{
    TFBaseGeraCoeficienteTarifaDlg::FormShow();
    TFCadTarifaManual& f = *FFormCadTarifaManual;
    edtEmpresa->setText(f.edtEmpresa_Nome->Text());
    // The line is taken from the current fare row; a closed or empty table leaves the edit blank
    // instead of being read.
    edtLinha->setText(f.cdsTarifa->Active() && !f.cdsTarifa->IsEmpty()
                          ? f.cdsTarifa->FieldByName("Linha_Codigo").AsString()
                          : QString());
    edtTipoVeiculo->setText(f.edtTipoVeiculo_Descricao->Text());
    const QString origem = f.edtSeccInicial_Nome->Text();
    const QString destino = f.edtSeccFinal_Nome->Text();
    // With both ends known, "A" and "B" give "A x B"; with one missing, the other stands alone
    // without the separator, and with none the text is empty.
    edtOrigemDestino->setText(origem.isEmpty() || destino.isEmpty() ? origem + destino
                                                                    : origem + QStringLiteral(" x ") + destino);
    // The filter's vehicle type stands: no category is chosen.
    if (!f.edtTipoVeiculo_Id->IsNull())
        for (TKyComboEdit* e : {edtTipoVeiculoOrigem_Id, edtTipoVeiculoDestino_Id}) {
            // Closes both ways of choosing, typing and the search button. While the two codes stay
            // empty, btnCalcularClick keeps the filter's vehicle type and passes no target
            // category.
            e->setReadOnly(true);
            e->Button()->setVisible(false);
            e->setFocusPolicy(Qt::NoFocus);
            e->Editor()->setFocusPolicy(Qt::NoFocus);
        }
    Iniciar(f.edtPoderConcedente_Descricao->Text(),
            f.edtPoderConcedente_Id->IsNull() ? 0 : f.edtPoderConcedente_Id->AsInteger());
}

TSentidoReajuste TFGerarTarifaManualDlg::Sentido() const
{
    // No selection is index -1 and is taken as 0, the first item, Ida. The enum's values must
    // follow the order of the combo's items.
    return TSentidoReajuste(std::max(0, edtSentido->ItemIndex()));
}

void TFGerarTarifaManualDlg::btnCalcularClick()
{
    // The percentage and both codes are validated before anything is read or emptied, so an error
    // here keeps the previous preview.
    edtReajuste->Validate();
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtTipoVeiculoOrigem_Id), static_cast<TKyEdit*>(edtTipoVeiculoDestino_Id)})
        e->Validate();
    // An empty percentage counts as zero, which carries the fares over unchanged. With "Redução"
    // chosen, 12,5 becomes -12.5.
    Currency percentual = edtReajuste->IsNull() ? Currency() : edtReajuste->AsCurrency();
    if (edtTipoReajuste->ItemIndex() == 1)
        percentual = -percentual;
    // A target needs a base to take its fares from. The reverse is accepted: a base alone just
    // narrows the search below.
    if (!edtTipoVeiculoDestino_Id->IsNull() && edtTipoVeiculoOrigem_Id->IsNull())
        RaiseControlError(edtTipoVeiculoOrigem_Id->Editor(),
                          QStringLiteral("É obrigatório informar a categoria base para a pesquisa!"));
    cds->EmptyDataSet();
    AtualizarControles();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));

    TParamGeracao p;
    p.Filtro = FFormCadTarifaManual->Filtro();
    // The filter is a copy, so dropping its date leaves the calling form as it was. The validity
    // to read from is given by VigenciaTarifa_Id instead.
    p.Filtro.DataVigencia.reset();
    // The base category counts only where the filter names no vehicle type: filter 3 with base 5
    // searches 3, an empty filter with base 5 searches 5.
    if (!p.Filtro.TipoVeiculo_Id && !edtTipoVeiculoOrigem_Id->IsNull())
        p.Filtro.TipoVeiculo_Id = edtTipoVeiculoOrigem_Id->AsInteger();
    p.VigenciaTarifa_Id = VigenciaTarifa_Id();
    // The comparison is exact and case-sensitive; "Ambas" and any other text end up as ttAmbas.
    p.Tipo = FFiltroTipo == QLatin1String("Manual")      ? ttManual
             : FFiltroTipo == QLatin1String("Calculada") ? ttCalculada
                                                         : ttAmbas;
    p.Percentual = percentual;
    p.Sentido = Sentido();
    p.AplicarReferenciais = chkAplicarReajusteReferenciais->isChecked();
    // Left unset without a target. The preview gets the target by its description, while the close
    // handler uses the prefix id.
    if (!edtTipoVeiculoDestino_Id->IsNull())
        p.TipoVeiculoDestino_Descricao = edtTipoVeiculoDestino_Descricao->Text();
    CalcularPreviaGeracao(DM->Connection, p, *cds);
    AtualizarControles();
}

void TFGerarTarifaManualDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseGeraCoeficienteTarifaDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    TAmpulheta ampulheta;
    // The choice goes by the code's edit, not by the member: with the code empty, nullopt is
    // passed and a prefix id left from an earlier lookup is ignored.
    AplicarPreviaGeracao(*cds, *FFormCadTarifaManual->cdsTarifa, Sentido(), chkAplicarReajusteReferenciais->isChecked(),
                         edtTipoVeiculoDestino_Id->IsNull() ? std::nullopt
                                                            : std::optional<int>(FTipoVeiculoDestino_Prefixo_Id));
}

void ExecutarGerarTarifaManualDlg(TFCadTarifaManual* Form, const QString& FiltroTipo)
{
    std::unique_ptr<TFGerarTarifaManualDlg> dlg(CreateForm<TFGerarTarifaManualDlg>());
    dlg->FFiltroTipo = FiltroTipo;
    // Set between creation and ShowModal, because FormShow already dereferences the form.
    dlg->setFormCadTarifaManual(Form);
    dlg->ShowModal();
}
