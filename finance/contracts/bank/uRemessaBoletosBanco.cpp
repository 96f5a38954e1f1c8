/*
 * Writes a bank remittance file for the titles a caller hands over, and registers the two writers
 * and the return wizards under their names. One class serves both layouts: the layout given at
 * construction decides the beneficiary data and where the file goes. A run passes the permission
 * check, the company choice, the confirmation and the title check before it reaches GravarRemessa,
 * so backing out of a dialog ends it before that call.
 */
#include "uRemessaBoletosBanco.h"
#include "uImportarRetornoCNAB400.h"

#include "GravacaoRemessa.h"
#include "uRemessaBoletos.h"

#include "DataModule.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KyWaitDlg.h"
#include "uAbridores.h"
#include "uParametro.h"
#include "uServicos.h"

#include <QDateTime>

namespace {

class TRemessaBoletosBanco : public IRemessaBoletos {
public:
    explicit TRemessaBoletosBanco(TLeiauteRemessa Leiaute) : m_leiaute(Leiaute) {}

    void GerarRemessa(QWidget*, const QList<TTituloRemessa>& Titulos) override
    {
        // The bank registers every slip of the file: both files need the remittance right.
        DM->ActionList.VerificarPermissao("actGerarRemessa");
        int empresa = 0;
        if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha uma empresa"), SEmpresasRemessa, empresa))
            return;
        if (!WarningConfirmMsg(QStringLiteral("Deseja gerar o arquivo de remessa agora?")))
            return;
        TPedidoRemessa pedido;
        pedido.Leiaute = m_leiaute;
        pedido.Beneficiario = BeneficiarioRemessa(GetParametro(), m_leiaute, empresa);
        pedido.Titulos = Titulos;
        // Runs ahead of the folder dialog and the writing; no result is read here, so only an
        // exception stops the run.
        ConferirTitulosRemessa(Titulos);
        if (m_leiaute == TLeiauteRemessa::Cnab400) {
            if (!SelectClientFolder(pedido.Pasta))
                return;
        } else {
            pedido.Pasta = PastaRemessaCnab240(GetParametro());
        }
        // Taken after the dialogs, so the time the user spends in them does not age the moment
        // given to the file.
        pedido.Agora = QDateTime::currentDateTime();
        TResultadoRemessa r;
        {
            // The inner block ends the wait dialog's life before the success message appears, and
            // also when GravarRemessa throws.
            TKyWaitDlg espera;
            espera.Show(QStringLiteral("Aguarde enquanto o sistema gera o arquivo..."));
            r = GravarRemessa(DM->Connection, pedido);
        }
        InfoMsg(QStringLiteral("Arquivo gravado com sucesso.\r%1\r\r%2 registro(s) exportado(s).")
                    .arg(r.Caminho)
                    .arg(r.Registros));
    }

private:
    TLeiauteRemessa m_leiaute;
};

} // namespace

void RegistrarRemessasBoleto()
{
    TServico<IRemessaBoletos>::Registrar(SRemessaCnab400Credisis,
                                         std::make_unique<TRemessaBoletosBanco>(TLeiauteRemessa::Cnab400));
    TServico<IRemessaBoletos>::Registrar(SRemessaCnab240,
                                         std::make_unique<TRemessaBoletosBanco>(TLeiauteRemessa::Cnab240));
    // No menu item leads to the return imports; they are reached by name.
    RegistrarAbridor(QStringLiteral("ExibirImportarRetornoCNAB400"), [] { ExibirImportarRetornoCNAB400(); });
    RegistrarAbridor(QStringLiteral("ExibirImportarRetornoCNAB400Credisis"),
                     [] { ExibirImportarRetornoCNAB400Credisis(); });
}
