// The agency voucher screen's after-sale and support commands: the popup's refund, receipts,
// agencies, toggle, contest and history, and the buttons of the closing, validity, refund and
// counter-entry pages. The operations and their dialogues are PosVendaAlp's; the screen settles
// its pending edits first and reads the voucher again after.

#include "uAlpAgencia.h"

#include "PosVendaAlp.h"
#include "TelaAlp.h"

void TFAlpAgencia::executarPosVenda(bool (*Operacao)(int Alp_Id))
{
    VerificarSalvar();
    // A refund whose receipt failed is written all the same: the screen shows what is there.
    telaAlp::Executar(AlpAtual(), Operacao, [this] { AtualizarTela(); });
}

void TFAlpAgencia::AtualizarTela()
{
    if (AlpAtual() > 0)
        dsMestre->RefreshRecord();
    for (TKyZDataSet* ds :
         {dsAlpManual, dsAlpPassagem, dsAlpPassagemReserva, dsAlpValidade, dsAlpContestada, dsAlpDevolucao,
          dsAlpContraPartida, dsAlpContraPartidaManual, dsConsContraPartida, dsAlpPassagemEmitida})
        if (ds->Active())
            ds->RefreshAll();
    HabilitarPaginas();
    AtualizarRotulos();
}

void TFAlpAgencia::mniDevolverClick()
{
    executarPosVenda(&DevolverAlp);
}

void TFAlpAgencia::mniImprimirDevolucaoClick()
{
    executarPosVenda([](int id) {
        ImprimirDevolucaoAlp(id);
        return false;
    });
}

void TFAlpAgencia::mniAlterarOrigemClick()
{
    executarPosVenda(&AlterarOrigemAlp);
}

void TFAlpAgencia::mniAlterarDestinoClick()
{
    executarPosVenda(&AlterarDestinoAlp);
}

void TFAlpAgencia::mniVoltarPendenteClick()
{
    executarPosVenda(&VoltarPendenteConfirmarAlp);
}

void TFAlpAgencia::mniContestarCompraClick()
{
    executarPosVenda(&ContestarAlp);
}

void TFAlpAgencia::mniHistoricoClick()
{
    executarPosVenda([](int id) {
        ImprimirHistoricoAlp(id);
        return false;
    });
}

void TFAlpAgencia::mniComprovanteClick()
{
    executarPosVenda([](int id) {
        ComprovanteAlp(id);
        return false;
    });
}

void TFAlpAgencia::btnAlterarDataCaixaClick()
{
    executarPosVenda(&AlterarDataCaixaAlp);
}

void TFAlpAgencia::btnAlterarTaxaDespesaClick()
{
    executarPosVenda(&AlterarTaxaDespesaAlp);
}

void TFAlpAgencia::btnProrrogarValidadeClick()
{
    executarPosVenda(&ProrrogarValidadeAlp);
}

void TFAlpAgencia::btnDevolucaoAgenciaEmitenteClick()
{
    executarPosVenda(&AlterarAgenciaDevolucaoAlp);
}

void TFAlpAgencia::btnDevolucaoDataCaixaClick()
{
    executarPosVenda(&AlterarDataCaixaDevolucaoAlp);
}

void TFAlpAgencia::btnContraPartidaGerarClick()
{
    executarPosVenda(&GerarContraPartidaAlp);
}

void TFAlpAgencia::btnContraPartidaAgenciaEmitenteClick()
{
    executarPosVenda(&AlterarAgenciaContraPartidaAlp);
}

void TFAlpAgencia::btnContraPartidaDataOperacaoClick()
{
    executarPosVenda(&AlterarDataOperacaoContraPartidaAlp);
}

void TFAlpAgencia::btnContraPartidaDataCaixaClick()
{
    executarPosVenda(&AlterarDataCaixaContraPartidaAlp);
}

void TFAlpAgencia::btnContraPartidaExcluirClick()
{
    executarPosVenda(&ExcluirContraPartidaAlp);
}
