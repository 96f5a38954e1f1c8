#include "uCodigosEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

void LigarProduto(TKyComboEdit* Codigo, TKyEdit* Descricao, bool Recusar)
{
    Codigo->OnValidate = [Codigo, Descricao, Recusar](QObject*) {
        const QString codigo = Codigo->Text().trimmed();
        Descricao->setText(codigo.isEmpty()
                               ? QString()
                               : KyScalar(DM->Connection,
                                          QStringLiteral("SELECT Descricao FROM Produto WHERE Codigo = :Codigo"
                                                         " ORDER BY Id LIMIT 1"),
                                          {{"Codigo", codigo}})
                                     .toString());
        if (Recusar && !codigo.isEmpty() && Descricao->Text().isEmpty())
            RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    };
    Codigo->OnButtonClick = [Codigo, Descricao](QObject*) {
        TProduto p;
        if (!GetBusca().Produto(p, QString()))
            return;
        Codigo->setText(p.Codigo);
        Descricao->setText(p.Descricao);
        Codigo->setValidated(true);
    };
}

void LigarSecaoEstoque(TKyComboEdit* Codigo, TKyEdit* Nome, bool BuscaRestrita)
{
    Codigo->OnValidate = [Codigo, Nome](QObject*) {
        const QString codigo = Codigo->Text().trimmed();
        Nome->setText(codigo.isEmpty() ? QString() : DM->SeccionamentoEstoque_Nome(codigo, true));
    };
    Codigo->OnButtonClick = [Codigo, Nome, BuscaRestrita](QObject*) {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoEstoque(s, BuscaRestrita))
            return;
        Codigo->setText(s.Codigo);
        Nome->setText(s.Nome);
        Codigo->setValidated(true);
    };
}
