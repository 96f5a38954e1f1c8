/*
 * Hands titles over behind a wait window and then shows the user those that failed. The count
 * returned is that of the failures, so 0 means that none failed or that the list was empty.
 */
#include "uRepasseTitulos.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyWaitDlg.h"
#include "RepasseFinanceiro.h"
#include "uConsultaDlg.h"

std::size_t RepassarTitulosComEspera(QChar Operacao, const QList<int>& Titulos)
{
    if (Titulos.isEmpty())
        return 0;
    std::vector<TFalhaRepasse> falhas;
    {
        // The inner block destroys the wait window before the failure list opens; falhas is
        // declared outside it to outlive the block.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema atualiza os dados no contas a receber..."));
        falhas = RepassarTitulos(*DM, Titulos, Operacao);
    }
    MostrarFalhasRepasse(falhas);
    return falhas.size();
}

void MostrarFalhasRepasse(const std::vector<TFalhaRepasse>& falhas)
{
    if (falhas.empty())
        return;
    TKyClientDataSet lista;
    lista.setObjectName(QStringLiteral("cdsFalhas"));
    lista.Criar({{"Titulo", ftString, 30, "Título", 7}, {"Mensagem", ftString, 255, "Mensagem", 40}});
    for (const TFalhaRepasse& f : falhas) {
        lista.Append();
        lista.FieldByName(QStringLiteral("Titulo")).setAsString(f.Titulo);
        // The message is cut to the 255 characters the field is created with.
        lista.FieldByName(QStringLiteral("Mensagem")).setAsString(f.Mensagem.left(255));
        lista.Post();
    }
    lista.First();
    ConsultaDlg(
        &lista, 600, 350, QStringLiteral("Erro ao enviar os títulos ao Zark"),
        QStringLiteral("Lista de títulos não enviados ao Zark. Verifique na listagem abaixo os erros encontrados."));
}
