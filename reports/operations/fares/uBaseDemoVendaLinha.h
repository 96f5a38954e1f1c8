#pragma once

// The form of the statements of tickets sold per line (promotional seat usage, planned against
// realised fare): line, direction, departure time, company, authority and the sale period in one
// year, the lines by group or singly ("Adicionar nova linha"), and the statement's result page,
// which it builds as pagDemo and fills in ProcessarDemonstrativo on the way there.

#include "VendaPorLinha.h"
#include "uBaseAssMap.h"

#include <functional>
#include <initializer_list>

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;
class TPaginaGrupoLinha;

class TFBaseDemoVendaLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    // The sale dates in the group of that caption; a statement adds its own rows below
    // (MontarControles on pagMestre).
    TFBaseDemoVendaLinha(QWidget* AOwner, const char* GrupoVenda);
    ~TFBaseDemoVendaLinha() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKywwDBDateTimePicker* edtViagem_DataVendaInicial = nullptr;
    TKywwDBDateTimePicker* edtViagem_DataVendaFinal = nullptr;

    TPaginaGrupoLinha* Linhas = nullptr;
    WizardPage* pagDemo = nullptr;

    // The checks of the parameters page, in their order.
    void ValidarParametros();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    virtual void ProcessarDemonstrativo() = 0;

protected:
    // The page's values and the listed lines.
    void LerParametros(TParametrosVendaLinha& P) const;
    // The build under the wait window, the lists' controls held still meanwhile.
    void EmEspera(std::initializer_list<TKyClientDataSet*> Listas, const std::function<void()>& Construir);
};
