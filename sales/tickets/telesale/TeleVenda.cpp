// The tele-sale's own rules beside the agency voucher's.

#include "TeleVenda.h"

#include "AgenciaAlp.h"
#include "ConfirmacaoAlp.h"
#include "DataModule.h"
#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "LinhasAlp.h"
#include "PosVendaAlp.h"
#include "SqlTransaction.h"
#include "VerificacaoAlp.h"
#include "uParametro.h"
#include "uRSClientZeos.h"

namespace televenda {

// Named, not anonymous: the library is compiled in batches of files.
namespace televendaInterno {

// These four describe one registered person and are emptied together, so that no name or telephone
// is left beside a missing id.
const char* const CamposColetor[] = {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_Id", "PessoaPassageiro_Nome",
                                     "PessoaPassageiro_Telefone"};
const char* const CamposColetorDigitado[] = {"PessoaPassageiro_DoctoAlp", "PessoaPassageiro_NomeAlp",
                                             "PessoaPassageiro_TelefoneAlp"};

// The collector's name and telephone are read-only fields of the master, so values are written
// through ForceFieldValueByName rather than as typed input.
void tvEscrever(DataSet& ds, const char* campo, const Variant& valor)
{
    ForceFieldValueByName(ds, QLatin1String(campo), valor);
}

// A template because the two field lists are arrays of different lengths, four and three, and the
// range loop needs the real array type.
template <typename Campos> void tvLimpar(DataSet& ds, const Campos& campos)
{
    for (const char* c : campos)
        tvEscrever(ds, c, Variant::null());
}

bool tvIdoso(const DataSet& Mestre)
{
    return Mestre.FieldByName(QStringLiteral("Idoso")).AsInteger() == 1;
}

// A registered collector replaces whatever was typed by hand.
void tvEscreverColetor(DataSet& Mestre, const TPessoaAlp& Pessoa)
{
    tvEscrever(Mestre, "PessoaPassageiro_Id", Pessoa.Id);
    tvEscrever(Mestre, "PessoaPassageiro_Nome", Pessoa.Nome);
    tvEscrever(Mestre, "PessoaPassageiro_Telefone", Pessoa.Telefone);
    tvEscrever(Mestre, "PessoaPassageiro_CPFCNPJ", Pessoa.Documento);
    tvLimpar(Mestre, CamposColetorDigitado);
}

// Turns a missing tele-sale into an error, an id of 0 or less included, without querying for it.
// Callers about to write pass Bloquear inside their transaction, so the state they check is the
// state they change.
alpModelo::TAlp tvLerAlp(SqlConnection& c, int Alp_Id, alpModelo::TLeitura Leitura = alpModelo::SemBloqueio)
{
    const alpModelo::TAlp alp = Alp_Id > 0 ? alpModelo::LerAlp(c, Alp_Id, Leitura) : alpModelo::TAlp();
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    return alp;
}

// A line id of 0 or less means no line is involved and passes.
void tvPassagemVinculada(SqlConnection& c, int Linha_Id)
{
    if (Linha_Id > 0
        && KyScalar(c, QStringLiteral("SELECT EXISTS(SELECT 1 FROM AlpPassagemEmitida WHERE AlpPassagem_Id = :Id)"),
                    {{"Id", Linha_Id}})
                   .toInt()
               != 0)
        RaiseError(SPassagemVinculada);
}

void tvImprimir(int Relatorio, int Alp_Id, const std::vector<TParametroRelatorio>& Parametros)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    for (const TParametroRelatorio& p : Parametros) {
        // The id always comes from the argument and is bound as an integer; other parameters go as
        // text, whatever type their variant has.
        if (p.Nome == QLatin1String("Alp_Id"))
            rs.ParamByName(p.Nome).setAsInteger(Alp_Id);
        else
            rs.ParamByName(p.Nome).setAsString(p.Valor.toString());
    }
    rs.Execute();
}

} // namespace televendaInterno

using namespace televendaInterno;

// ---- The change guard

void VerificarAlteracao(const alpModelo::TAlp& Alp)
{
    if (Alp.Devolvida)
        RaiseError(alpModelo::STelevendaDevolvida);
    if (Alp.Confirmada)
        RaiseError(alpModelo::STelevendaConfirmada);
}

void VerificarAlteracao(SqlConnection& Conexao, int Alp_Id, int Linha_Id)
{
    // The qualified name keeps argument-dependent lookup from also searching alpModelo, the
    // namespace of the argument's type.
    televenda::VerificarAlteracao(alpModelo::LerAlp(Conexao, Alp_Id));
    tvPassagemVinculada(Conexao, Linha_Id);
}

// ---- Deleting a pending tele-sale

void VerificarExclusao(const alpModelo::TAlp& Alp)
{
    televenda::VerificarAlteracao(Alp);
    // A reservation still holding its seat would stay held for a tele-sale that is gone; one
    // already cancelled goes with its line.
    if (Alp.Reservas > 0)
        RaiseError(SDesmarcarReservas);
}

void ExcluirItinerarios(SqlConnection& Conexao, int Alp_Id)
{
    SqlTransaction tx(Conexao);
    // The read takes the lock before the checks, so a confirmation or a new reservation cannot
    // slip in between check and delete. A refusal throws before the commit.
    televenda::VerificarExclusao(tvLerAlp(Conexao, Alp_Id, alpModelo::Bloquear));
    alpModelo::Excluir(Conexao, Alp_Id, false);
    tx.commit();
}

// ---- The collector

void VerificarIdadeIdoso(DataSet& Mestre, const QString& CPF)
{
    // The bare throw passes the original exception on with its type and message, after the refused
    // person has been cleared from the record.
    try {
        TVerificacaoAlp::VerificarIdadeIdoso(CPF);
    } catch (...) {
        tvLimpar(Mestre, CamposColetor);
        throw;
    }
}

bool ColetorCPFSetText(TVerificacaoAlp& Verificacao, DataSet& Mestre, const QString& Texto)
{
    Mestre.EnsureEditing();
    if (Texto.trimmed().isEmpty()) {
        tvLimpar(Mestre, CamposColetor);
        return false;
    }
    const QString digitos = OnlyDigits(Texto);
    if (!ValidCPF(digitos))
        RaiseErrorFmt(SCpfInvalido, {digitos});
    const TPessoaAlp pessoa = TVerificacaoAlp::PessoaPorDocumento(digitos);
    // Id 0 stands for nobody found, here and for the person registered below.
    if (pessoa.Id != 0) {
        tvEscreverColetor(Mestre, pessoa);
        if (tvIdoso(Mestre))
            VerificarIdadeIdoso(Mestre, pessoa.Documento);
    } else {
        const bool elderly = tvIdoso(Mestre);
        int novo = 0;
        // Short-circuit order matters: the question comes first, the registration handler is
        // called only after a Yes and only if one is set, and a new id of 0 counts as given up.
        const bool cadastrou =
            ConfirmMsg(SPerguntaCadastro) && Verificacao.OnCadastrarPessoa
            && Verificacao.OnCadastrarPessoa(elderly ? TCadastroAlp::Idoso : TCadastroAlp::Cliente, digitos, novo)
            && novo != 0;
        const TPessoaAlp cadastrada = cadastrou ? TVerificacaoAlp::PessoaPorId(novo) : TPessoaAlp();
        if (cadastrada.Id != 0) {
            tvEscreverColetor(Mestre, cadastrada);
        } else if (elderly) {
            tvLimpar(Mestre, CamposColetor);
        } else {
            // Nobody was registered: the collector stays who it was, and its CPF with it.
            return false;
        }
    }
    // Reached with id 0 after the elderly branch cleared the fields, which makes the handler
    // report that no collector resulted.
    if (Mestre.FieldByName(QStringLiteral("PessoaPassageiro_Id")).AsInteger() == 0) {
        tvLimpar(Mestre, CamposColetor);
        return false;
    }
    // Replaces the document just copied from the person with the typed digits in CPF punctuation,
    // so the field looks the same however it was entered.
    tvEscrever(Mestre, "PessoaPassageiro_CPFCNPJ", FormatCPF(digitos));
    return true;
}

void ColetorEscolhido(DataSet& Mestre, const TPessoa& Pessoa)
{
    Mestre.EnsureEditing();
    // The person's own CPF wins; the combined CPF_CNPJ is used only when that is blank.
    const QString cpf = !Pessoa.CPF.trimmed().isEmpty() ? Pessoa.CPF.trimmed() : Pessoa.CPF_CNPJ.trimmed();
    tvEscreverColetor(Mestre, {Pessoa.Id, Pessoa.Nome, Pessoa.Telefone, cpf, QString()});
    if (tvIdoso(Mestre))
        VerificarIdadeIdoso(Mestre, cpf);
}

// ---- Before the master is posted

void VerificarGravacao(DataSet& Mestre, const QString& RotuloColetor)
{
    const Field& id = Mestre.FieldByName(QStringLiteral("Id"));
    // A record not yet inserted has no id and nothing stored to guard, so only the field checks
    // below apply to it.
    if (!id.IsNull() && id.AsInteger() > 0)
        televenda::VerificarAlteracao(DM->Connection, id.AsInteger());
    Field& cpf = Mestre.FieldByName(QStringLiteral("PessoaPassageiro_CPFCNPJ"));
    if (cpf.AsString().trimmed().isEmpty())
        RaiseFieldErrorFmt(&cpf, SCampoEmBranco, {RotuloColetor});
    agenciaAlp::VerificarGravacao(Mestre);
}

// ---- The credit limit

Currency ValorLimite()
{
    return GetParametro().AsCurrency(SParametroLimite);
}

Currency TotalItinerarios(SqlConnection& Conexao, int Alp_Id)
{
    // Without a saved tele-sale there are no lines to sum, so the query is skipped. The line
    // expression is the one behind the itinerary grid's Total column, so the limit is compared
    // with what the user sees.
    if (Alp_Id <= 0)
        return Currency();
    return KyScalar(Conexao,
                    QStringLiteral("SELECT IFNULL(SUM(") + alpModelo::SqlTotalLinha()
                        + QStringLiteral("), 0) FROM AlpPassagem WHERE AlpPassagem.ALP_Id = :Alp_Id"),
                    {{"Alp_Id", Alp_Id}})
        .toCurrency();
}

QString AvisoLimite(Currency Total, Currency Limite)
{
    // Strictly above: a total of 500.00 against a limit of 500.00 gives no warning, 500.01 does.
    // The format shows two decimals and up to four when the limit has them.
    return Total > Limite ? SLimiteExcedido + FormatCurr(QStringLiteral("#,##0.00##"), Limite) : QString();
}

// ---- Contest

void GravarContestacao(int Alp_Id)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    // Tested again under the lock, because Contestar tested it before a question that can stay
    // open for long; of two users who both say Yes, the second is refused here.
    if (tvLerAlp(c, Alp_Id, alpModelo::Bloquear).Contestada)
        RaiseError(SJaContestada);
    KyExecSQL(c, QStringLiteral("UPDATE Alp SET Contestada = 1 WHERE Id = :Id"), {{"Id", Alp_Id}});
    alpModelo::AuditarContestacao(c, Alp_Id);
    tx.commit();
}

bool Contestar(int Alp_Id)
{
    // An early unlocked read that spares the user a useless question. No transaction is open while
    // the boxes are shown.
    if (tvLerAlp(DM->Connection, Alp_Id).Contestada) {
        InfoMsg(SJaContestada);
        return false;
    }
    if (MessageDlgDef(SDesejaContestar, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return false;
    GravarContestacao(Alp_Id);
    InfoMsg(SOperacaoConcluida);
    return true;
}

// ---- The client's e-mail

void AtualizarEmailCliente(SqlConnection& Conexao, int Pessoa_Id, const QString& Email)
{
    // Refused before any SQL, as an UPDATE for an id that matches no row would pass unnoticed.
    if (Pessoa_Id <= 0)
        RaiseError(SFaltaRegistroPrincipal);
    KyExecSQL(Conexao, QStringLiteral("UPDATE Pessoa SET eMail = :Email WHERE Id = :Id"),
              {{"Email", Email.trimmed()}, {"Id", Pessoa_Id}});
}

// ---- Prints

void ImprimirRecibo(int Alp_Id)
{
    SqlConnection& c = DM->Connection;
    if (!tvLerAlp(c, Alp_Id).Confirmada)
        RaiseError(SRegistroNaoConfirmado);
    tvImprimir(RelatorioRecibo, Alp_Id, ParametrosReciboAlp(Alp_Id, LerComprovanteAlp(c, Alp_Id)));
}

void ImprimirHistorico(int Alp_Id)
{
    if (!tvLerAlp(DM->Connection, Alp_Id).Confirmada)
        RaiseError(SRegistroNaoConfirmado);
    tvImprimir(RelatorioHistorico, Alp_Id, {{QStringLiteral("Alp_Id"), Variant(Alp_Id)}});
}

void ImprimirDevolucao(int Alp_Id)
{
    if (!tvLerAlp(DM->Connection, Alp_Id).Devolvida)
        RaiseError(SNaoDevolvida);
    tvImprimir(RelatorioDevolucao, Alp_Id, {{QStringLiteral("Alp_Id"), Variant(Alp_Id)}});
}

// ---- The lines

int ContarReservasAtivas(SqlConnection& Conexao, int Linha_Id)
{
    return linhasAlp::LerLinha(Conexao, Linha_Id).ReservasVivas;
}

bool LinhaComReservaNormal(SqlConnection& Conexao, int Linha_Id)
{
    return linhasAlp::LerLinha(Conexao, Linha_Id).ReservasNormais > 0;
}

void ExcluirItinerario(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    // The lock is taken on the tele-sale, not on the line, so its id has to be found first; a
    // result of 0 is refused by tvLerAlp.
    const int alpId =
        KyScalar(Conexao, QStringLiteral("SELECT ALP_Id FROM AlpPassagem WHERE Id = :Id"), {{"Id", Linha_Id}}).toInt();
    const alpModelo::TAlp alp = tvLerAlp(Conexao, alpId, alpModelo::Bloquear);
    // Which right applies depends on the tele-sale's state, so it is asked for with the locked
    // copy. The guards follow with that same copy, and the delete comes last.
    if (!DM->ActionList.Permitido(linhasAlp::DireitoExcluirItinerario(alp)))
        throw EAbort();
    televenda::VerificarAlteracao(alp);
    tvPassagemVinculada(Conexao, Linha_Id);
    linhasAlp::ExcluirLinhaAlp(Conexao, Linha_Id);
    tx.commit();
}

} // namespace televenda
