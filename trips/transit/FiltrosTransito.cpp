#include "FiltrosTransito.h"

#include "DataModule.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uControlesRotulados.h"

#include <QGroupBox>

namespace filtrosTransito {

void BuscarSeccionamento(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnButtonClick = [Codigo, Nome](QObject*) {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, false))
            return;
        Codigo->setText(s.Codigo);
        Nome->setText(s.Nome);
        Codigo->setValidated(true);
    };
}

void BuscarLinha(TKyComboEdit* Codigo, TKyEdit* Descricao)
{
    Codigo->OnButtonClick = [Codigo, Descricao](QObject*) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        Codigo->setText(l.Codigo);
        Descricao->setText(l.Descricao);
        Codigo->setValidated(true);
    };
}

void BuscarFuncionario(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnButtonClick = [Codigo, Nome](QObject*) {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString()))
            return;
        Codigo->setText(f.Codigo);
        Nome->setText(f.NomeUsual);
        Codigo->setValidated(true);
    };
}

void LigarSeccionamento(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnValidate = [Codigo, Nome](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Nome->setText(c.isEmpty() ? QString() : DM->Seccionamento_Nome(c, false));
    };
    BuscarSeccionamento(Codigo, Nome);
}

void LigarLinha(TKyComboEdit* Codigo, TKyEdit* Descricao)
{
    Codigo->OnValidate = [Codigo, Descricao](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Descricao->setText(c.isEmpty() ? QString() : DM->Linha_Descricao(c));
    };
    BuscarLinha(Codigo, Descricao);
}

void LigarFuncionario(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    Codigo->OnValidate = [Codigo, Nome](QObject*) {
        const QString c = Codigo->Text().trimmed();
        Nome->setText(c.isEmpty() ? QString() : DM->Funcionario_NomeUsual(c, QString()));
    };
    BuscarFuncionario(Codigo, Nome);
}

void LigarVeiculoPlaca(TKyComboEdit* Codigo, TKyEdit* Placa)
{
    Codigo->OnValidate = [Codigo, Placa](QObject*) {
        Placa->setText(QString());
        const QString c = Codigo->Text().trimmed();
        if (c.isEmpty())
            return;
        const Variant p =
            KyScalar(DM->Connection, QStringLiteral("SELECT IFNULL(Placa, '') FROM Veiculo WHERE Codigo = :C LIMIT 1"),
                     {{"C", c}});
        Placa->setText(p.isNullOrUnassigned()   ? QString()
                       : p.toString().isEmpty() ? QStringLiteral(" ")
                                                : p.toString());
    };
    Codigo->OnButtonClick = [Codigo, Placa](QObject*) {
        TVeiculo v;
        if (!GetBusca().Veiculo(v, QString(), false))
            return;
        Codigo->setText(v.Codigo);
        Placa->setText(v.Placa.isEmpty() ? QStringLiteral(" ") : v.Placa);
        Codigo->setValidated(true);
    };
}

void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Descricao, const char* Mensagem)
{
    const QString c = Codigo->Text().trimmed();
    if (!c.isEmpty() && Descricao->Text().isEmpty())
        RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(Mensagem), {Variant(c)});
}

int SimNao(const TKyComboBox* Combo)
{
    const QString t = Combo->Text();
    return t == QStringLiteral("Sim") ? 1 : t == QStringLiteral("Não") ? 0 : -1;
}

QGroupBox* GrupoPeriodo(QWidget* Pai, const TControlesPeriodo& C)
{
    auto* g = new QGroupBox(QStringLiteral(" Dados principais "), Pai);
    C.Seccionamento_Codigo = EditCodigo(g, "edtSeccionamento_Codigo", "Seccionamento", 6, 4);
    C.Seccionamento_Nome = EditDescricao(g, "edtSeccionamento_Nome");
    C.TipoPeriodo = ComboRotulado(
        g, "cbxTipoPeriodo", "Tipo período",
        {QStringLiteral("Data chegada"), QStringLiteral("Data saída"), QStringLiteral("Data registro")}, 14);
    C.TipoPeriodo->setItemIndex(0);
    C.DataInicial = EditRotulado(g, "edtDataInicial", "Data inicial", 11, dtDate);
    C.DataFinal = EditRotulado(g, "edtDataFinal", "Data final", 11, dtDate);
    C.DataInicial->setAsDate(TDateTime::today());
    C.DataFinal->setAsDate(TDateTime::today());
    LinhasRotuladas(g, {{C.Seccionamento_Codigo, C.Seccionamento_Nome}, {C.TipoPeriodo, C.DataInicial, C.DataFinal}});
    return g;
}

QGroupBox* GrupoViagem(QWidget* Pai, const TNomesViagem& Nomes, const TControlesViagem& C)
{
    auto* g = new QGroupBox(QStringLiteral(" Dados da viagem "), Pai);
    C.Linha_Codigo = EditCodigo(g, "edtLinha_Codigo", "Linha", 7, 5);
    C.Linha_Descricao = EditDescricao(g, "edtLinha_Descricao");
    C.Sentido =
        ComboRotulado(g, Nomes.Sentido, "Sentido", {QString(), QStringLiteral("Ida"), QStringLiteral("Volta")}, 8);
    C.DataSaida = EditRotulado(g, "edtViagem_DataSaida", "Data saída", 11, dtDate);
    C.HoraSaida = EditRotulado(g, "edtViagem_HoraSaida", "Hora saída", 6, dtShortTime);
    C.VizoViagem = EditRotulado(g, "edtViagem_VizoViagem", "Nº do vizo", 8, dtInteger);
    C.VizoViagem->setStrZero(6);
    C.Tipo = ComboRotulado(g, Nomes.Tipo, "Tipo", {QString(), QStringLiteral("Normal"), QStringLiteral("Extra")}, 8);
    C.Intermediaria = ComboRotulado(g, Nomes.Intermediaria, "Intermediária",
                                    {QString(), QStringLiteral("Sim"), QStringLiteral("Não")}, 6);
    LinhasRotuladas(g, {{C.Linha_Codigo, C.Linha_Descricao},
                        {C.Sentido, C.DataSaida, C.HoraSaida, C.VizoViagem, C.Tipo, C.Intermediaria}});
    return g;
}

void ExigirPeriodo(TKyEdit* DataInicial, const TKyEdit* DataFinal, const TKyEdit* DataSaida, const TKyEdit* VizoViagem,
                   TKyEdit* FocoLimite)
{
    if (!DataSaida->IsNull() || !VizoViagem->IsNull())
        return;
    if (DataInicial->IsNull() || DataFinal->IsNull())
        RaiseControlError(DataInicial->Editor(), QStringLiteral("Obrigatório informar o período."));
    if (DataInicial->AsDate().toQDate().daysTo(DataFinal->AsDate().toQDate()) > 30)
        RaiseControlErrorFmt(FocoLimite->Editor(), QStringLiteral("O período não pode ser superior a %d dias."),
                             {Variant(30)});
}

} // namespace filtrosTransito
