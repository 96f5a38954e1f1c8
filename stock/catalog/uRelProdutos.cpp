/*
 * Asks for an optional company and an optional package and prints stored report 104 with them. The
 * constructor binds each code edit to its name edit through LigarCodigo, giving it a lookup for
 * typed codes and a search for picked ones, both wrapped by emMaiusculas. The finish button calls
 * Imprimir, which takes the checked values from ParametrosRelatorio and hands them to the report
 * client over the shared DM connection.
 */
#include "uRelProdutos.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

namespace relProdutos {
constexpr int kRelatorio = 104;

// The report's names are shown in capitals, found or picked.
TKyProcuraCodigo emMaiusculas(TKyProcuraCodigo Procurar)
{
    // The wrapped function is captured by value, so the returned one stays valid after this call
    // ends. A code that is not found passes through as an empty optional; otherwise each text is
    // raised, for example "Caixa" to "CAIXA".
    return [Procurar](const Variant& Codigo) {
        std::optional<QStringList> c = Procurar(Codigo);
        if (c)
            for (QString& s : *c)
                s = s.toUpper();
        return c;
    };
}

TKyBuscaCodigo emMaiusculas(TKyBuscaCodigo Buscar)
{
    // Same wrapping for a pick from the search. Just the display columns are raised; the chosen
    // code itself is left as it came, and a cancelled search stays empty.
    return [Buscar]() {
        std::optional<TKyEscolhaCodigo> e = Buscar();
        if (e)
            for (QString& s : e->Colunas)
                s = s.toUpper();
        return e;
    };
}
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
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Procurar = relProdutos::emMaiusculas(procuraCodigo::Empresa()),
                 .Buscar = relProdutos::emMaiusculas(buscaCodigo::Empresa()),
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s"});
    // The package has its lookup and search written here, while the company takes both from shared
    // helpers.
    LigarCodigo(edtEmbalagem_Id, {edtEmbalagem_Descricao},
                {.Procurar = relProdutos::emMaiusculas([](const Variant& Id) -> std::optional<QStringList> {
                     const Variant d =
                         KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM Embalagem WHERE Id = :Id"),
                                  {{"Id", Id}});
                     // No row and a null description are treated alike: the code counts as not
                     // found and the message below applies.
                     if (d.isNullOrUnassigned())
                         return std::nullopt;
                     return QStringList{d.toString()};
                 }),
                 .Buscar = relProdutos::emMaiusculas([]() -> std::optional<TKyEscolhaCodigo> {
                     TEmbalagem e;
                     if (!GetBusca().Embalagem(e, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{e.Id, {e.Descricao}};
                 }),
                 .Mensagem = "Embalagem não cadastrada ou indisponível: %d"});
    // The wizard's finish button serves as the print button, so its text and its action are both
    // replaced.
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

Params TFRelProdutos::ParametrosRelatorio()
{
    // Both edits are checked before either is read, so a code still being typed is validated even
    // if the focus never left the edit.
    edtEmpresa_Codigo->Validate();
    edtEmbalagem_Id->Validate();
    Params p;
    // An empty edit adds no parameter at all, rather than a blank one. The company code goes as
    // text, which keeps leading zeros such as in 00012.
    if (!edtEmpresa_Codigo->IsNull())
        p.Add(QStringLiteral("Empresa_Codigo")).setAsString(edtEmpresa_Codigo->Text().trimmed());
    if (!edtEmbalagem_Id->IsNull())
        p.Add(QStringLiteral("Embalagem_Id")).setAsInteger(edtEmbalagem_Id->AsInteger());
    return p;
}

void TFRelProdutos::Imprimir()
{
    // The parameters come first, so an error raised by the checks leaves before any report object
    // is created.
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
