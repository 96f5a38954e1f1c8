#include "ParametrosGestao.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uBusca.h"

#include <QAction>
#include <QComboBox>

namespace parametrosGestao {

void LigarEmpresa(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnValidate = [Codigo, Nome](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Nome->setText(c.isEmpty() ? QString() : DM->Empresa_NomeUsual(c));
    };
    Codigo->OnButtonClick = [Codigo, Nome](QObject*) {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return;
        Codigo->setText(e.Codigo);
        Nome->setText(e.NomeUsual);
        Codigo->setValidated(true);
    };
}

void LigarAgencia(TKyComboEdit* Codigo, TKyEdit* Nome, bool RestringirSetor)
{
    Codigo->OnValidate = [Codigo, Nome, RestringirSetor](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Nome->setText(c.isEmpty() ? QString() : DM->SeccionamentoAgencia_Nome(c, RestringirSetor));
    };
    Codigo->OnButtonClick = [Codigo, Nome, RestringirSetor](QObject*) {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoAgencia(s, RestringirSetor))
            return;
        Codigo->setText(s.Codigo);
        Nome->setText(s.Nome);
        Codigo->setValidated(true);
    };
}

void LigarLinha(TKyComboEdit* Codigo, TKyEdit* Descricao)
{
    Codigo->OnValidate = [Codigo, Descricao](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Descricao->setText(c.isEmpty() ? QString() : DM->Linha_Descricao(c));
    };
    Codigo->OnButtonClick = [Codigo, Descricao](QObject*) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        Codigo->setText(l.Codigo);
        Descricao->setText(l.Descricao);
        Codigo->setValidated(true);
    };
}

void LigarFuncionario(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnValidate = [Codigo, Nome](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Nome->setText(c.isEmpty() ? QString() : DM->Funcionario_NomeUsual(c, QString()));
    };
    Codigo->OnButtonClick = [Codigo, Nome](QObject*) {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString()))
            return;
        Codigo->setText(f.Codigo);
        Nome->setText(f.NomeUsual);
        Codigo->setValidated(true);
    };
}

void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Descricao, const QString& Mensagem)
{
    const QString c = Codigo->Text().trimmed();
    if (!c.isEmpty() && Descricao->Text().isEmpty())
        RaiseControlErrorFmt(Codigo->Editor(), Mensagem, {Variant(c)});
}

void ExigirPreenchido(TKyEdit* Edit)
{
    if (Edit->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(Edit->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(Edit->LabelCaption())});
}

TDateTime Data(const TKyEdit* Edit)
{
    return Edit->IsNull() ? TDateTime() : Edit->AsDate().datePart();
}

std::optional<TDateTime> Hora(const TKyEdit* Edit)
{
    if (Edit->IsNull())
        return std::nullopt;
    return Edit->AsShortTime().timePart();
}

void SelecionarItem(TKyComboBox* Combo, const QString& Texto)
{
    const QStringList itens = Combo->Items();
    for (int i = 0; i < itens.size(); ++i)
        if (itens.at(i).compare(Texto, Qt::CaseInsensitive) == 0) {
            Combo->setItemIndex(i);
            return;
        }
    Combo->setItemIndex(-1);
}

bool ItemPrincipalVisivel(const char* Nome)
{
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QLatin1String(Nome)) : nullptr;
    return a && a->isVisible();
}

bool ItemPrincipalPermitido(const char* Nome)
{
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QLatin1String(Nome)) : nullptr;
    return a && a->isVisible() && a->isEnabled();
}

} // namespace parametrosGestao
