#include "uRelProdutos.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

namespace relProdutos {
constexpr int kRelatorio = 104;
} // namespace relProdutos

TFRelProdutos::TFRelProdutos(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelProdutos"));
    setWindowTitle(QStringLiteral("Relatório de produtos"));
    resize(520, 300);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de produtos",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa",
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmbalagem_Id", .Caption = "Embalagem",
                              .DataType = dtInteger, .Into = &edtEmbalagem_Id},
                             "edtEmbalagem_Descricao", &edtEmbalagem_Descricao),
        })});
    // clang-format on
    edtEmpresa_Codigo->OnValidate = [this](QObject*) {
        const QString codigo = edtEmpresa_Codigo->Text().trimmed();
        edtEmpresa_Nome->setText(codigo.isEmpty() ? QString() : DM->Empresa_NomeUsual(codigo).toUpper());
        if (!codigo.isEmpty() && edtEmpresa_Nome->Text().isEmpty())
            RaiseErrorFmt(QStringLiteral("Empresa não cadastrada ou indisponível: %s"), {codigo});
    };
    edtEmpresa_Codigo->OnButtonClick = [this](QObject*) {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return;
        edtEmpresa_Codigo->setText(e.Codigo);
        edtEmpresa_Nome->setText(e.NomeUsual.toUpper());
        edtEmpresa_Codigo->setValidated(true);
    };
    edtEmbalagem_Id->OnValidate = [this](QObject*) {
        edtEmbalagem_Descricao->setText(QString());
        if (edtEmbalagem_Id->IsNull())
            return;
        const int id = edtEmbalagem_Id->AsInteger();
        const Variant d =
            KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM Embalagem WHERE Id = :Id"), {{"Id", id}});
        if (d.isNullOrUnassigned())
            RaiseErrorFmt(QStringLiteral("Embalagem não cadastrada ou indisponível: %d"), {Variant(id)});
        edtEmbalagem_Descricao->setText(d.toString().toUpper());
    };
    edtEmbalagem_Id->OnButtonClick = [this](QObject*) {
        TEmbalagem e;
        if (!GetBusca().Embalagem(e, false))
            return;
        edtEmbalagem_Id->setAsInteger(e.Id);
        edtEmbalagem_Descricao->setText(e.Descricao.toUpper());
        edtEmbalagem_Id->setValidated(true);
    };
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

Params TFRelProdutos::ParametrosRelatorio()
{
    edtEmpresa_Codigo->Validate();
    edtEmbalagem_Id->Validate();
    Params p;
    if (!edtEmpresa_Codigo->IsNull())
        p.Add(QStringLiteral("Empresa_Codigo")).setAsString(edtEmpresa_Codigo->Text().trimmed());
    if (!edtEmbalagem_Id->IsNull())
        p.Add(QStringLiteral("Embalagem_Id")).setAsInteger(edtEmbalagem_Id->AsInteger());
    return p;
}

void TFRelProdutos::Imprimir()
{
    const Params p = ParametrosRelatorio();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(relProdutos::kRelatorio);
    rs.Params() = p;
    rs.Execute();
}

TFRelProdutos* ExibirRelProdutos()
{
    return ShowForm<TFRelProdutos>(nullptr);
}
