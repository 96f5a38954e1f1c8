/*
 * Runs each look-up operation in a hand-written table once with an empty text and expects no error
 * message back. One dataset with one open row serves the whole table: the fixture prepares the
 * data module and obtains the TEvento instance, the test builds the dataset, and the lambdas in
 * the table borrow both by reference. What is judged is only whether a call raises an error, not
 * the values left in the fields. A new operation or overload is covered only once it has a row
 * here, with as many field names as it takes.
 */
#include "startup_dm_support.h"

#include "KyDBClient.h"
#include "uEvento.h"
#include "lookup_support.h"

#include <functional>

namespace {

// Adds no rows to the database, because the calls made here are meant to stop at the empty text.
// Tests that need real rows to find belong with a fixture that inserts them.
class CatalogoEventoTest : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        // The base set-up comes first, so the data module fixture is in place before the instance
        // is asked for. The returned reference is dropped here; the test body asks for it again.
        GetEvento();
    }
};

} // namespace

// Every look-up operation finds its entry and names a field for each one its entry clears: an
// empty text resolves the entry and clears the fields without any query, so a misspelt entry
// name or a field name left out fails here, not in a form.
TEST_F(CatalogoEventoTest, EveryOperationResolvesToItsEntry)
{
    TEvento& ev = GetEvento();
    // Plain numbered names, so that a failure cannot come from a clash with a real column name.
    // The widest call, VeiculoIDVIXSetText, uses c[0] to c[7]; F8 to F11 are spare. An operation
    // that takes more than twelve field names needs this list extended first.
    const QStringList c = {"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11"};
    auto ds = std::make_unique<TKyClientDataSet>();
    // Every field is a string, even where an operation would put an integer key, since the calls
    // only clear fields and never store a found value in them.
    for (const QString& nome : c)
        ds->FieldDefs().Add(nome, ftString, 20);
    // The order matters: the definitions must be complete before CreateDataSet builds the fields
    // from them, and a row must be open for editing before an operation can clear a field in it.
    // The row is never posted, and all the operations work on it one after another.
    ds->CreateDataSet();
    ds->Append();
    // Stands for the typed text and, in the longer overloads, also for the caller's condition, the
    // message and similar text arguments. Giving any of the typed texts a value would send that
    // call on to a query.
    const QString v;
    // The number after the slash in a label counts the arguments, the dataset included:
    // ClienteSetText/7 is the dataset, three names and three texts. It tells overloads apart in a
    // failure. The two rows labelled SeccionamentoLinhaSetText/6 have equal counts and differ in
    // the type of the last argument, 0 for the integer overload and v for the text one.
    const struct {
        const char* operacao;
        // The lambdas capture ev, ds, c and v by reference, so those locals must stay declared
        // before the table and outlive the loop that calls them.
        std::function<void()> chamar;
    } operacoes[] = {
        // clang-format off
        {"LookupSetText", [&] { ev.LookupSetText(ds->FieldByName(c[0]), ds->FieldByName(c[1]), v, v, v, v, v, v); }},
        {"SeccionamentoSetText/11", [&] { ev.SeccionamentoSetText(*ds, c[0], c[1], c[2], c[3], c[4], c[5], v, v, v, false); }},
        {"SeccionamentoSetText/9", [&] { ev.SeccionamentoSetText(*ds, c[0], c[1], c[2], c[3], c[4], c[5], v, false); }},
        {"SeccionamentoSetText/8", [&] { ev.SeccionamentoSetText(*ds, c[0], c[1], c[2], v, v, v, false); }},
        {"SeccionamentoSetText/6", [&] { ev.SeccionamentoSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"SeccionamentoEstoqueSetText", [&] { ev.SeccionamentoEstoqueSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"SeccionamentoAdmSetText", [&] { ev.SeccionamentoAdmSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"SeccionamentoDepSetText", [&] { ev.SeccionamentoDepSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"SeccionamentoAgenciaSetText", [&] { ev.SeccionamentoAgenciaSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"SeccionamentoLinhaSetText/6", [&] { ev.SeccionamentoLinhaSetText(*ds, c[0], c[1], c[2], v, 0); }},
        {"SeccionamentoLinhaSetText/6", [&] { ev.SeccionamentoLinhaSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"PaisSetText", [&] { ev.PaisSetText(*ds, c[0], c[1], c[2], v); }},
        {"RegiaoSetText", [&] { ev.RegiaoSetText(*ds, c[0], c[1], v); }},
        {"PaisRegiaoSetText", [&] { ev.PaisRegiaoSetText(*ds, c[0], c[1], v, 0); }},
        {"UFSetText/8", [&] { ev.UFSetText(*ds, c[0], c[1], c[2], c[3], v, v, v); }},
        {"UFSetText/6", [&] { ev.UFSetText(*ds, c[0], c[1], c[2], c[3], v); }},
        {"UFSetText_Id", [&] { ev.UFSetText_Id(*ds, c[0], c[1], c[2], c[3], v, v, v); }},
        {"SiglaSetText", [&] { ev.SiglaSetText(*ds, c[0], c[1], c[2], c[3], v, v, v); }},
        {"LocalidadeSetText", [&] { ev.LocalidadeSetText(*ds, c[0], c[1], v); }},
        {"LogradouroSetText", [&] { ev.LogradouroSetText(*ds, c[0], c[1], v); }},
        {"BairroSetText", [&] { ev.BairroSetText(*ds, c[0], c[1], v); }},
        {"CEEMSetText", [&] { ev.CEEMSetText(*ds, c[0], c[1], c[2], c[3], v); }},
        {"PessoaSetText", [&] { ev.PessoaSetText(*ds, c[0], c[1], v, v, v); }},
        {"FornecedorSetText", [&] { ev.FornecedorSetText(*ds, c[0], c[1], v); }},
        {"PessoaJuridicaSetText/7", [&] { ev.PessoaJuridicaSetText(*ds, c[0], c[1], c[2], v, v, v); }},
        {"PessoaJuridicaSetText/5", [&] { ev.PessoaJuridicaSetText(*ds, c[0], c[1], v, v); }},
        {"ClienteSetText/6", [&] { ev.ClienteSetText(*ds, c[0], c[1], v, v, v); }},
        {"ClienteSetText/7", [&] { ev.ClienteSetText(*ds, c[0], c[1], c[2], v, v, v); }},
        {"ClienteSetText/8", [&] { ev.ClienteSetText(*ds, c[0], c[1], c[2], c[3], v, v, v); }},
        {"EmpresaSetText/6", [&] { ev.EmpresaSetText(*ds, c[0], c[1], c[2], c[3], v); }},
        {"EmpresaSetText/7", [&] { ev.EmpresaSetText(*ds, c[0], c[1], c[2], c[3], c[4], v); }},
        {"EmpresaSetTextIntermediacao", [&] { ev.EmpresaSetTextIntermediacao(*ds, c[0], c[1], c[2], c[3], c[4], v); }},
        {"EmpresaSetText/5", [&] { ev.EmpresaSetText(*ds, c[0], c[1], c[2], v); }},
        {"FuncionarioSetText/7", [&] { ev.FuncionarioSetText(*ds, c[0], c[1], c[2], c[3], v, v); }},
        {"FuncionarioSetText/8", [&] { ev.FuncionarioSetText(*ds, c[0], c[1], c[2], c[3], c[4], v, v); }},
        {"FuncionarioZvdSetText", [&] { ev.FuncionarioZvdSetText(*ds, c[0], c[1], v, v); }},
        {"ResponsavelCortesiaSetText", [&] { ev.ResponsavelCortesiaSetText(*ds, c[0], c[1], c[2], v, v, v); }},
        {"FavorecidoSetText", [&] { ev.FavorecidoSetText(*ds, c[0], c[1], v); }},
        {"LinhaSetText/5", [&] { ev.LinhaSetText(*ds, c[0], c[1], c[2], v); }},
        {"LinhaSetText/6", [&] { ev.LinhaSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"LinhaSetTextFilter", [&] { ev.LinhaSetTextFilter(*ds, c[0], c[1], c[2], v, v); }},
        {"VeiculoSetTextOld", [&] { ev.VeiculoSetTextOld(*ds, c[0], c[1], c[2], c[3], c[4], c[5], v, v); }},
        {"VeiculoIDVIXSetText", [&] { ev.VeiculoIDVIXSetText(*ds, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], v, v); }},
        {"VeiculoSetText", [&] { ev.VeiculoSetText(*ds, c[0], c[1], c[2], c[3], c[4], v, v); }},
        {"Veiculo_TipoVeiculoSetTedt", [&] { ev.Veiculo_TipoVeiculoSetTedt(*ds, c[0], c[1], c[2], c[3], c[4], v); }},
        {"TipoVeiculoSetText/6", [&] { ev.TipoVeiculoSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"TipoVeiculoSetText/5", [&] { ev.TipoVeiculoSetText(*ds, c[0], c[1], c[2], v); }},
        {"TipoVeiculoLinhaSetText", [&] { ev.TipoVeiculoLinhaSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"CategoriaSetText", [&] { ev.CategoriaSetText(*ds, c[0], c[1], v); }},
        {"CategoriaLinhaSetText", [&] { ev.CategoriaLinhaSetText(*ds, c[0], c[1], v, v); }},
        {"VizoPoltronaSetText", [&] { ev.VizoPoltronaSetText(*ds, c[0], c[1], c[2], v); }},
        {"VizoPoltronaTipoSetText", [&] { ev.VizoPoltronaTipoSetText(*ds, c[0], c[1], v); }},
        {"TipoBilheteSetText", [&] { ev.TipoBilheteSetText(*ds, c[0], c[1], c[2], v); }},
        {"PoltronaEspecialTipoBilheteSetText", [&] { ev.PoltronaEspecialTipoBilheteSetText(*ds, c[0], c[1], c[2], v); }},
        {"TipoServicoBPESetText", [&] { ev.TipoServicoBPESetText(*ds, c[0], c[1], c[2], c[3], v); }},
        {"TipoServicoANTTSetText", [&] { ev.TipoServicoANTTSetText(*ds, c[0], c[1], c[2], v); }},
        {"PoderConcedenteSetText", [&] { ev.PoderConcedenteSetText(*ds, c[0], c[1], c[2], c[3], v); }},
        {"BPeEmpresaSetText", [&] { ev.BPeEmpresaSetText(*ds, nullptr, v, c[0], c[1], c[2], c[3], v); }},
        {"GatewaySetText", [&] { ev.GatewaySetText(*ds, c[0], c[1], v); }},
        {"PlanoPagtoSetText", [&] { ev.PlanoPagtoSetText(*ds, c[0], c[1], v, v, v); }},
        {"TipoDocumentoSetText", [&] { ev.TipoDocumentoSetText(*ds, c[0], c[1], v, v, v); }},
        {"OcorrenciaTipoSetText", [&] { ev.OcorrenciaTipoSetText(*ds, c[0], c[1], c[2], v); }},
        {"ParametroClassificacaoSetText", [&] { ev.ParametroClassificacaoSetText(*ds, c[0], c[1], v); }},
        {"RequisicaoSetText", [&] { ev.RequisicaoSetText(*ds, c[0], c[1], c[2], c[3], c[4], c[5], v, v, false); }},
        {"AlpRequisicaoSetText", [&] { ev.AlpRequisicaoSetText(*ds, c[0], c[1], c[2], c[3], c[4], v, v); }},
        {"UsuarioSetText", [&] { ev.UsuarioSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"PerfilSetText", [&] { ev.PerfilSetText(*ds, c[0], c[1], c[2], v, false); }},
        {"EntidadeSetText", [&] { ev.EntidadeSetText(*ds, c[0], c[1], c[2], v, v); }},
        {"LayoutImpressaoSetText/4", [&] { ev.LayoutImpressaoSetText(*ds, c[0], c[1], v); }},
        {"LayoutImpressaoSetText/3", [&] { ev.LayoutImpressaoSetText(ds->FieldByName(c[0]), ds->FieldByName(c[1]), v); }},
        {"ModeloImpressoSetText", [&] { ev.ModeloImpressoSetText(*ds, c[0], c[1], c[2], v); }},
        {"SerieImpressoSetText", [&] { ev.SerieImpressoSetText(*ds, c[0], c[1], c[2], v); }},
        {"FormularioSetText", [&] { ev.FormularioSetText(*ds, c[0], c[1], v); }},
        {"EmbalagemSetText", [&] { ev.EmbalagemSetText(*ds, c[0], c[1], v); }},
        {"TipoRmdSetText", [&] { ev.TipoRmdSetText(*ds, c[0], c[1], v); }},
        // clang-format on
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports every
    // operation that fails, each with its label.
    for (const auto& o : operacoes)
        EXPECT_EQ(erroDe(o.chamar), QString()) << o.operacao;
}
